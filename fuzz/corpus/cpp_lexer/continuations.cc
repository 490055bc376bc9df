Is\
Feature "At\
las" R"(a\
b)" \
c
#define X \
 "a"
