R"ab\
cd efg
h R"(a)"\
sv x
