; Zelkor expansion EPROM, 3000h-37FFh. Bytes from 3700h on are hidden by the device page.
;
; First stage: entering it returns to the BASIC ROM's warm start.

        ORG 3000h
        JP 0066h

        DEFS 3800h-$
