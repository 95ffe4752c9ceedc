// A tile other files are made with.
reset_button : button { key = "reset"; label = "Reset"; }
