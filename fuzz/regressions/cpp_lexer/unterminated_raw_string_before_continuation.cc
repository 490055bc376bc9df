RLd"x(a)"b)x")" d LR"(a
b)~" c R)x" d \
