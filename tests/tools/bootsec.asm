; A boot sector for the tests: the ROM reads it to 4200h and starts it there.
        ORG 4200h
        LD HL,MESSAGE
        CALL 28A7h
LOOP:
        JR LOOP
MESSAGE:
        DEFM "BOOTED FROM DISK DRIVE 0"
        DEFB 0Dh,0
