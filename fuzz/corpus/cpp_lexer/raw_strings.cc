R"x(a)"b)x" d LR"(a
b)" c R"abc
x(
)" R"ab\
cd efg
h R"(a)"\
sv x
