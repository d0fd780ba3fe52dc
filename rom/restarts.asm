; 0000h-01C8h: the restart vectors and documented entry points, the device dispatcher,
; power-up, the reset button and disk boot.

        ; Power-up.
        FIX 0000h
START:
        DI
        JP POWERUP

        ; RST 08h-38h go through RAM vectors that programs may redirect.
        FIX 0008h
RST08:
        JP RSTVEC

; The scan of 002Bh: through the keyboard control block, so that programs can hook its driver.
KEYSCAN:
        LD DE,KBDCB
        JR DEVIN

        FIX 0010h
RST10:
        JP RSTVEC+3

        ; Device input, output and control through the control block at DE: the driver's address
        ; is at DE+1. B tells the driver which of the three was asked for.
        FIX 0013h
DEVIN:
        PUSH BC
        LD B,1
        JR DEVIO

        FIX 0018h
RST18:
        JP RSTVEC+6

        FIX 001Bh
DEVOUT:
        PUSH BC
        LD B,2
        JR DEVIO

        FIX 0020h
RST20:
        JP RSTVEC+9

        FIX 0023h
DEVCTL:
        PUSH BC
        LD B,4
        JR DEVIO

        FIX 0028h
RST28:
        JP RSTVEC+12

        ; Keyboard: one scan, A = the key or 0. DE is used. The typing trap writes ED 06 00 00 C9
        ; over these five bytes; when its text runs out it puts them back and the processor
        ; goes on at 002Dh, so the jump there must do a whole scan by itself.
        FIX 002Bh
KEYIN:
        NOP
        NOP
        JP KEYSCAN

        FIX 0030h
RST30:
        JP RSTVEC+15

        ; Display the character in A at the cursor. DE is used.
        FIX 0033h
CHAROUT:
        LD DE,VIDDCB
        JR DEVOUT

        FIX 0038h
RST38:
        JP RSTVEC+18

        ; Print the character in A. DE is used.
        FIX 003Bh
PRTOUT:
        LD DE,PRDCB
        JR DEVOUT

        ; Read a line: HL = buffer, B = longest line.
        FIX 0040h
LINEIN0:
        JP LINEIN

; Waits while the controller (HL = its command and status register) is busy; A = its status.
FDCWAIT:
        LD A,(HL)
        BIT 0,A
        JR NZ,FDCWAIT
        RET

        ; Wait for a key, A = the key. DE is used.
        FIX 0049h
WAITKEY:
        JP KEYWAIT

        ; Key codes of keyboard row 6, unshifted and shifted: ENTER, CLEAR, BREAK, up, down,
        ; left, right, space. Programs read 0054h to tell this machine from later models.
        FIX 0050h
ROW6TAB:
        DEFB 0Dh,0Dh, 1Fh,1Fh, 01h,01h, 5Bh,1Bh
        DEFB 0Ah,1Ah, 08h,18h, 09h,19h, 20h,20h

        ; Delay: BC iterations of 26 T-states (BC = 0: 65536).
        FIX 0060h
DELAY:
        DEC BC
        LD A,B
        OR C
        JR NZ,DELAY
        RET

        ; NMI: the reset button.
        FIX 0066h
NMI:
        JR RESETBTN

; The common part of 0013h, 001Bh and 0023h. The driver is entered with IX = the control block,
; A = C = the character, B = 1, 2 or 4 (input, output, control); it returns A. BC, HL and IX
; are kept for the caller.
DEVIO:
        LD C,A
        PUSH HL
        PUSH IX
        PUSH DE
        POP IX
        LD L,(IX+1)
        LD H,(IX+2)
        CALL JPHL
        POP IX
        POP HL
        POP BC
        RET

; --- Power-up ---------------------------------------------------------------------------------
POWERUP:
        LD SP,CRBUF             ; a small stack below the line buffer until BASIC sets its own
        CALL SETVECTORS
        CALL BASICMEM
        CALL NEWPROG
        LD HL,0
        LD (SYSENTRY),HL
        LD HL,FCERR             ; USR without a routine of its own
        LD (USRADR),HL
        CALL CLS
        CALL DISKBOOT           ; returns when there is nothing to boot
        JP COLDSTART

; The reset button: boot again from disk when a disk answers, else BASIC keeps its program.
RESETBTN:
        LD SP,CRBUF
        CALL SETVECTORS
        CALL DISKBOOT
        JP WARMSTART

; RST vectors, device control blocks, disk BASIC hooks; the latch and the keyboard images; then
; RAMTOP.
SETVECTORS:
        LD HL,RAMINIT
        LD DE,RSTVEC
        LD BC,RAMINITLEN
        LDIR
        LD HL,DOSHOOKS
        LD B,DOSHOOKN
_hooks:
        LD (HL),0C3h            ; JP L3ERR
        INC HL
        LD (HL),L3ERR & 0FFh
        INC HL
        LD (HL),L3ERR / 256
        INC HL
        DJNZ _hooks
        LD HL,ST_CMD            ; CMD without a disk: our machine-code monitor
        LD (HOOK_CMD+1),HL
        LD HL,INBUF
        LD (INPBUFP),HL
        XOR A                   ; no cursor shown: RAMINIT has cleared CURSTATE
        OUT (CASPORT),A
        LD (PRTFLG),A           ; output to the display
        LD HL,KBROWS
        LD B,8                  ; and LATCH, the byte after them
        CALL M_CLRN
        IF LATCH != KBROWS+7
        .ERROR SETVECTORS clears LATCH with KBROWS
        ENDIF
        LD HL,WARMSTART
        LD (BRKADR),HL
        LD HL,CRBUF
        LD (BRKSP),HL

; RAMTOP = the last RAM address: FFFFh when 8000h keeps what is written there, else 7FFFh.
; The byte at 8000h is kept.
MEMSIZE:
        LD HL,8000h
        LD B,(HL)
        LD (HL),55h
        LD A,(HL)
        LD (HL),0AAh
        XOR (HL)                ; FFh when both patterns were kept
        LD (HL),B
        INC A
        LD HL,7FFFh
        JR NZ,_set
        LD H,L
_set:
        LD (RAMTOP),HL
        RET

; Disk boot: when the controller answers (status not FFh) and BREAK is not held, read track 0
; sector 0 of drive 0 into 4200h and start it there. Returns when there is nothing to boot or
; the sector cannot be read.
DISKBOOT:
        LD HL,FDCCMD
        LD A,(HL)
        INC A
        RET Z
        LD A,(KBROW6)
        AND BREAKBIT
        RET NZ
        INC A
        LD (FDCSEL),A           ; drive 0
        LD (HL),03h             ; restore
        CALL FDCWAIT
        XOR A
        LD (FDCSEC),A
        LD (HL),88h             ; read sector
        LD DE,BOOTBUF
        LD C,A                  ; bytes expected: 256
_byte:
        LD A,(HL)
        BIT 1,A                 ; data request
        JR NZ,_data
        BIT 0,A                 ; still busy
        JR NZ,_byte
        JR _end
_data:
        LD A,(FDCDATA)
        LD (DE),A
        INC DE
        DEC C
        JR NZ,_byte
        CALL FDCWAIT
_end:
        AND 9Ch                 ; not ready, record not found, CRC or lost data
        RET NZ
        OR C
        RET NZ                  ; short sector
        JP BOOTBUF

; WAITKEY's loop. Trap 7 marks where each pass begins: the emulator may repeat in bulk passes
; that change nothing (no key, nothing read but the keyboard), as the processor would.
KEYWAIT:
        DEFB 0EDh,07h
        CALL KEYIN
        OR A
        JR Z,KEYWAIT
        RET

; RAM vectors: RST 08h-20h serve the BASIC line scanner; RST 28h and 30h return, RST 38h
; returns with interrupts enabled. Then the keyboard, video and printer control blocks.
RAMINIT:
        JP SYNCHK               ; 4000h
        JP NEXTCHR              ; 4003h
        JP CPHLDE               ; 4006h
        JP TYPETEST             ; 4009h
        RET                     ; 400Ch
        NOP
        NOP
        RET                     ; 400Fh
        NOP
        NOP
        EI                      ; 4012h
        RET
        NOP
        DEFB 01h                ; 4015h keyboard
        DEFW KBDRV
        DEFB 0,0,0,0,0
        DEFB 07h                ; 401Dh video
        DEFW VIDDRV
        DEFW VIDEO
        DEFB 0,5Fh,0            ; CURSTATE: no cursor shown
        DEFB 06h                ; 4025h printer
        DEFW PRDRV
        DEFB 67,1,1,0,0
RAMINITLEN EQU $-RAMINIT
