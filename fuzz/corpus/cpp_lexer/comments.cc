a // f("X")
b /* f(
"X") */ c
// c \
f("X")
g
