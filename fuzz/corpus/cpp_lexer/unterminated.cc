"abc
x 'y
R"(abc