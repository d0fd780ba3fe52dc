; Zelkor built-in BASIC ROM, 0000h-2FFFh.
;
; First stage: power-up, the screen driver, a keyboard scan, and a loop that echoes every key it
; is given. The fixed addresses that the emulator's traps and old programs rely on are already
; where they belong; FIX fails the assembly when code runs into one of them.

FIX     MACRO addr
        IF $ > addr
        .ERROR Code runs into a fixed ROM address
        ENDIF
        DEFS addr-$
        ENDM

; --- RAM communication region -------------------------------------------------------------
RAMVEC  EQU 4000h       ; seven 3-byte RST vectors
KBDCB   EQU 4015h       ; keyboard device control block
VIDDCB  EQU 401Dh       ; video device control block
CURSOR  EQU 4020h       ; cursor address in video RAM
KBROWS  EQU 4036h       ; images of keyboard rows 0-6
LATCH   EQU 403Dh       ; shadow of the port FFh latch
STACK   EQU 4200h       ; the stack grows down from below the boot sector buffer

VIDEO   EQU 3C00h
VIDEND  EQU 4000h
KBD     EQU 3800h
CASPORT EQU 0FFh

; --- Restart vectors and entry points --------------------------------------------------------
        ORG 0000h
        DI
        JP INIT

        FIX 0008h
        JP RAMVEC
        FIX 0010h
        JP RAMVEC+3
        FIX 0013h
        RET                     ; device input: not yet served
        FIX 0018h
        JP RAMVEC+6
        FIX 001Bh
        RET                     ; device output: not yet served
        FIX 0020h
        JP RAMVEC+9
        FIX 0023h
        RET                     ; device control: not yet served
        FIX 0028h
        JP RAMVEC+12

; Keyboard entry: one scan, A = the key or 0. The typing trap overwrites these five bytes.
        FIX 002Bh
        JP KEYSCAN
        NOP
        NOP

        FIX 0030h
        JP RAMVEC+15

; Display the character in A at the cursor.
        FIX 0033h
        JP DISPLAY

        FIX 0038h
        JP RAMVEC+18

; Wait for a key, A = the key.
        FIX 0049h
WAITKEY:
        CALL 002Bh
        OR A
        JR Z,WAITKEY
        RET

; Key codes of keyboard row 6, unshifted and shifted: ENTER, CLEAR, BREAK, up, down, left,
; right, space. Programs read 0054h to tell this machine from later models: it holds 01h.
        FIX 0050h
ROW6TAB:
        DEFB 0Dh,0Dh, 1Fh,1Fh, 01h,01h, 5Bh,1Bh
        DEFB 0Ah,1Ah, 08h,18h, 09h,19h, 20h,20h

; Delay: BC iterations of 26 T-states.
        FIX 0060h
DELAY:
        DEC BC
        LD A,B
        OR C
        JR NZ,DELAY
        RET

; NMI: the reset button. No disk boot yet: back to the echo loop.
        FIX 0066h
        JP WARM

; --- Power-up ---------------------------------------------------------------------------------
INIT:
        LD SP,STACK
        LD HL,RAMINIT           ; RST vectors and control blocks
        LD DE,RAMVEC
        LD BC,RAMINITLEN
        LDIR
        XOR A
        LD (LATCH),A
        OUT (CASPORT),A
        LD HL,KBROWS
        LD B,7
CLRROWS:
        LD (HL),A
        INC HL
        DJNZ CLRROWS
WARM:
        LD SP,STACK
        CALL 01C9h
        LD HL,SIGNON
        CALL MSGOUT
ECHO:
        CALL WAITKEY
        CALL 0033h
        JR ECHO

; The RAM vectors: RST 08h-20h go nowhere yet, RST 28h and 30h return, RST 38h returns with
; interrupts enabled. Then the keyboard and video control blocks.
RAMINIT:
        JP WARM
        JP WARM
        JP WARM
        JP WARM
        RET
        NOP
        NOP
        RET
        NOP
        NOP
        EI
        RET
        NOP
        DEFB 01h
        DEFW KEYSCAN
        DEFB 0,0,0,0,0
        DEFB 07h
        DEFW DISPLAY
        DEFW VIDEO
        DEFB 0,0
RAMINITLEN EQU $-RAMINIT

SIGNON:
        DEFM "ZELKOR VIDEO GENIE - FIRST STAGE ROM"
        DEFB 0Dh,0

; Display the string at HL, ending at a 00h byte.
MSGOUT:
        LD A,(HL)
        OR A
        RET Z
        CALL 0033h
        INC HL
        JR MSGOUT

; --- Keyboard ---------------------------------------------------------------------------------
; One scan of rows 0-6 against their images from the last scan: the first key found that was
; not down before gives its code, with SHIFT (row 7, bit 0) applied; else A = 0.
KEYSCAN:
        PUSH BC
        PUSH DE
        PUSH HL
        LD HL,KBROWS
        LD DE,KBD+1
        LD C,0                  ; row number times 8
SCANROW:
        LD A,(DE)
        LD B,A
        XOR (HL)
        AND B                   ; keys newly down in this row
        LD (HL),B
        JR NZ,NEWKEY
        INC HL
        LD A,C
        ADD A,8
        LD C,A
        SLA E
        LD A,E
        CP 80h
        JR NZ,SCANROW
        XOR A
        JR KEYDONE
NEWKEY:
        LD B,A                  ; find the lowest new bit
        LD A,C
BITLOOP:
        SRL B
        JR C,GOTBIT
        INC A
        JR BITLOOP
GOTBIT:
        CALL KEYCODE
KEYDONE:
        POP HL
        POP DE
        POP BC
        RET

; A = key number (row * 8 + bit) -> A = key code.
KEYCODE:
        CP 48                   ; row 6: the table at 0050h
        JR NC,ROW6
        CP 32                   ; rows 0-3: @, A-Z, and four keys left over
        JR NC,DIGITS
        ADD A,40h
        RET
DIGITS:                         ; rows 4-5: 0-9 : ; , - . /
        ADD A,10h
        LD B,A
        LD A,(KBD+80h)          ; SHIFT flips bit 4 of the code
        AND 01h
        LD A,B
        RET Z
        XOR 10h
        RET
ROW6:
        SUB 48
        ADD A,A
        LD HL,ROW6TAB
        LD E,A
        LD D,0
        ADD HL,DE
        LD A,(KBD+80h)
        AND 01h
        JR Z,ROW6KEY
        INC HL
ROW6KEY:
        LD A,(HL)
        RET

; --- Display ----------------------------------------------------------------------------------
; A character at the cursor; 0Dh starts a new line, 08h steps back and clears. The screen
; scrolls up when the cursor leaves its bottom line.
DISPLAY:
        PUSH AF
        PUSH DE
        PUSH HL
        LD HL,(CURSOR)
        CP 0Dh
        JR Z,NEWLINE
        CP 08h
        JR Z,BACKSP
        CP 20h
        JR C,DISPDONE           ; other control codes: not yet
        LD (HL),A
        INC HL
        JR CHKSCROLL
NEWLINE:
        LD A,L
        AND 0C0h
        LD L,A
        LD DE,64
        ADD HL,DE
        JR CHKSCROLL
BACKSP:
        LD A,L
        AND 3Fh
        JR Z,DISPDONE           ; at the left edge
        DEC HL
        LD (HL),20h
        JR DISPSTORE
CHKSCROLL:
        LD A,H
        CP VIDEND/256
        JR C,DISPSTORE
        CALL SCROLL
        LD HL,VIDEND-64
DISPSTORE:
        LD (CURSOR),HL
DISPDONE:
        POP HL
        POP DE
        POP AF
        RET

SCROLL:
        PUSH BC
        LD HL,VIDEO+64
        LD DE,VIDEO
        LD BC,VIDEND-VIDEO-64
        LDIR
        LD H,D
        LD L,E
        LD B,64
SCRCLR:
        LD (HL),20h
        INC HL
        DJNZ SCRCLR
        POP BC
        RET

; --- Fixed routines ---------------------------------------------------------------------------
; Clear the screen, cursor home.
        FIX 01C9h
CLS:
        PUSH BC
        PUSH DE
        PUSH HL
        LD HL,VIDEO
        LD (CURSOR),HL
        LD (HL),20h
        LD DE,VIDEO+1
        LD BC,VIDEND-VIDEO-1
        LDIR
        POP HL
        POP DE
        POP BC
        RET

; Cassette motor off.
        FIX 01F8h
MOTOROFF:
        PUSH AF
        LD A,(LATCH)
        AND 0FBh
        JR SETLATCH

; Cassette motor on.
        FIX 0212h
MOTORON:
        PUSH AF
        LD A,(LATCH)
        OR 04h
SETLATCH:
        LD (LATCH),A
        OUT (CASPORT),A
        POP AF
        RET

; Blink the loading indicator in the top right corner.
        FIX 022Ch
        JP BLINK

; Read one byte from tape into A. The trap replaces the body at 0237h and resumes at 023Eh.
        FIX 0235h
RDBYTE:
        PUSH BC
        PUSH DE
        ; body, 0237h-023Dh
        LD B,8
RDBYTE1:
        CALL RDBIT
        DJNZ RDBYTE1
        FIX 023Eh
        POP DE
        POP BC
        RET

; Write the byte in A to tape, most significant bit first. The trap replaces the body at
; 0268h-0278h and resumes at 026Ah, where the rest of the body is NOPs.
        FIX 0264h
WRBYTE:
        PUSH HL
        PUSH DE
        PUSH BC
        PUSH AF
        ; body, 0268h-0278h
        LD C,A
        LD B,8
WRBYTE1:
        RLC C
        CALL WRBIT
        DJNZ WRBYTE1
        FIX 0279h
        POP AF
        POP BC
        POP DE
        POP HL
        RET

; Write leader and sync. 0284h turns the motor on and falls into 0287h.
        FIX 0284h
        CALL MOTORON
        FIX 0287h
WRLEAD:
        LD B,0FFh
        FIX 0289h
WRLEAD1:
        XOR A
        CALL 0264h
        DJNZ WRLEAD1
        LD A,0A5h
        JR WRBYTE

; Read leader and sync: shift bits in until the sync byte A5h, then show the indicator.
; 0293h turns the motor on and falls into 0296h. The trap replaces the call at 0298h.
        FIX 0293h
        CALL MOTORON
        FIX 0296h
RDLEAD:
        PUSH BC
        XOR A
        FIX 0298h
RDLEAD1:
        CALL RDBIT
        FIX 029Bh
        CP 0A5h
        JR NZ,RDLEAD1
        CALL BLINK
        POP BC
        RET

; Write one bit cell (the bit in the carry flag): a clock pulse, and about 1 ms later a data
; pulse for a 1. Each pulse is about 125 us high then 125 us low. Keeps B and C.
WRBIT:
        PUSH BC
        PUSH AF
        CALL PULSE
        LD BC,48                ; about 0.7 ms
        CALL DELAY
        POP AF
        PUSH AF
        JR NC,WRZERO
        CALL PULSE
        JR WRREST
WRZERO:
        LD BC,17                ; as long as a pulse
        CALL DELAY
WRREST:
        LD BC,48
        CALL DELAY
        POP AF
        POP BC
        RET

; Shift one tape bit into A: wait for the clock pulse, skip past it, then a level change inside
; the following millisecond is a 1. The input shows the recorded level, so edges are watched.
RDBIT:
        PUSH BC
        PUSH DE
        LD D,A
        CALL EDGE               ; the clock pulse begins
        LD BC,34                ; about 0.5 ms
        CALL DELAY
        IN A,(CASPORT)
        AND 80h
        LD E,A
        LD B,52                 ; about 1 ms of 34 T-state samples
RDWIN:
        IN A,(CASPORT)
        AND 80h
        CP E
        JR NZ,RDONE
        DJNZ RDWIN
        OR A                    ; no data pulse: 0
        JR RDSHIFT
RDONE:
        LD BC,20                ; let the data pulse pass
        CALL DELAY
        SCF
RDSHIFT:
        RL D
        LD A,D
        POP DE
        POP BC
        RET

; Wait for the cassette input to change its level.
EDGE:
        IN A,(CASPORT)
        AND 80h
        LD E,A
EDGE1:
        IN A,(CASPORT)
        AND 80h
        CP E
        JR Z,EDGE1
        RET

BLINK:
        PUSH AF
        LD A,(VIDEO+63)
        XOR 0Ah                 ; '*' and ' ' alternate
        LD (VIDEO+63),A
        POP AF
        RET

PULSE:
        LD A,(LATCH)
        AND 0FCh
        OR 01h
        OUT (CASPORT),A
        LD B,13
PULSE1:
        DJNZ PULSE1
        XOR 03h
        OUT (CASPORT),A
        LD B,13
PULSE2:
        DJNZ PULSE2
        AND 0FCh
        OUT (CASPORT),A
        RET

        FIX 3000h
