#!/usr/bin/env bash
# Writes the seed corpora under fuzz/corpus/<target>/ from the rows of the unit test tables. Each file is one
# fuzzer input: the option bytes the target takes first, then the data text (see each fuzz_*.cpp). A check flag
# is written "1" or "0", whose lowest bits are set and clear.
set -euo pipefail
cd "$(dirname "$0")"

seed() { # target name bytes (printf format)
    mkdir -p "corpus/$1"
    printf "$3" >"corpus/$1/$2"
}

rm -rf corpus

seed jan Ean8Body '4901234'
seed jan Ean8TypedCheckDigit '49012347'
seed jan Ean8EighthByteNotRead '4901234X'
seed jan Ean8CheckDigitZero '1234567'
seed jan Ean13Body '490123456789'
seed jan Ean13TypedCheckDigit '4901234567894'
seed jan Ean13LongTail '490123456789XYZ\x82'
seed jan Ean13LeadingZero '012345678905'
seed jan Ean13RightmostNonDigitNamed 'A9012345678B'
seed jan Ean8LeadByteInBody '490123\x82'
seed jan Ean13KatakanaInBody '49012345678\xb1'
seed jan SixBytes '490123'
seed jan ShortDoubleByte '\x82\xa0'
seed jan ElevenBytes '49012345678'

seed code39 CheckedWord '1CODE39'
seed code39 UncheckedWord '0CODE39'
seed code39 EmptyChecked '1'
seed code39 InnerStar '1A*'
seed code39 SpaceAsCheck '1Z3'
seed code39 SumMultipleOf43 '1Z8'
seed code39 AllCharacters '10123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%%*'
seed code39 LowerCaseInside '1CODe39'
seed code39 DoubleByteCharacter '0A\x82\xa0'
seed code39 Nul '0A\x00B'

seed code128 EmptyA 'A'
seed code128 EmptyC 'C'
seed code128 Code128B 'BCode 128'
seed code128 DigitPairsC 'C<12><34>'
seed code128 LessThanA 'A<<'
seed code128 GreaterThanNameB 'B<>>'
seed code128 OpenNameStartingWithGreaterB 'B<>AB'
seed code128 LessThanInsideNameB 'B<A<B>'
seed code128 OpenNameFnc1A 'A<FNC1'
seed code128 LowerCaseFnc1ThenPairC 'C<fnc1><12>'
seed code128 EnqA 'A<ENQ>'
seed code128 DelB 'B<DEL>'
seed code128 ShiftNulB 'B<SHIFT><NUL>'
seed code128 ShiftThenCodeCA 'AA<SHIFT><CODEC><12>B'
seed code128 CodeChangesCountB 'B<CODEC><12><CODEB>b'
seed code128 DoubleShiftA 'A<SHIFT><shift>Aa'
seed code128 EscapedLetterKeepsCaseB 'B>a'
seed code128 DoubleByteB 'B\x82\xa0'
seed code128 NulStart '\x00AB'

seed nw7 CheckedDigits 'AB1123'
seed nw7 UncheckedDigits 'AB0123'
seed nw7 EmptyChecked 'AB1'
seed nw7 LetterDInData 'AB1D'
seed nw7 DigitStartSymbolStop '0+01'
seed nw7 AllCharacters 'CD10123456789-$:/.+ABCD'
seed nw7 LowerCaseStop 'Ad1123'
seed nw7 EmptyStartField '\x00B0123'
seed nw7 HighByteData 'AB01\xb1'

seed itf CheckedOddLength '112345'
seed itf UncheckedOddLength '012345'
seed itf SingleDigitChecked '15'
seed itf EvenLengthChecked '11234'
seed itf PairOfZeros '000'
seed itf UnreadLastCharacter '01234a'
seed itf CheckStepReadsFromTheEnd '1a2b4'
seed itf PairStepReadsFromTheStart '0a2b4'
seed itf HighByte '01\xb1'

seed customer EmptyField '                     '
seed customer PostalCode '1234567              '
seed customer TwentyNines '99999999999999999999'
seed customer LetterInLastPosition '1234567890123456789Z '
seed customer TwentyLetters 'ABCDEFGHIJKLMNOPQRST '
seed customer HyphenAndDigits '1234567-8            '
seed customer CountStopsAtTwenty '12345678901234567890999'
seed customer DoubleByteSkipped '\x82\xa0123                '
seed customer ControlAndSignSkipped '\x00#1                  '
seed customer ShortSkipped 'a1'
seed customer ShortEmpty ''
