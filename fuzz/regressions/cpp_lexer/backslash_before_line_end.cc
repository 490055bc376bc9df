#incluRxOO+cd aïR¿"abde\\ 
