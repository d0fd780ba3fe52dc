; 0A7Fh and 0A9Ah: the USR routine's argument and result. The interpreter's conversions are not
; here yet, so only an integer argument can be taken.

        ; HL = the argument (the accumulator as an integer).
        FIX 0A7Fh
USRARG:
        LD A,(VALTYPE)
        CP 2
        JP NZ,FCERR
        LD HL,(FACINT)
        RET

        ; Return HL as the integer result.
        FIX 0A9Ah
USRRES:
        LD (FACINT),HL
        LD A,2
        LD (VALTYPE),A
        RET
