; broken1 leaves the chain it built unreleased: the host stops the console.
(princ "before the call")
(broken1)
(princ "never printed")
