; A SYSTEM tape program for the tests: it says that it runs, spread over two blocks, then waits
; in a loop (where the reset button finds it).
        ORG 5200h
START:
        LD HL,MESSAGE
        CALL 28A7h
LOOP:
        JR LOOP
        DEFS 300                ; the message lands in the second block
MESSAGE:
        DEFM "SYSTEM TAPE PROGRAM RUNS"
        DEFB 0Dh,0
