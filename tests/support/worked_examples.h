// Element strings written out by hand from the symbologies' worked examples and standards, for tests that compare
// what the programs make with what a symbol must be. Never produced by the encoders.
#pragma once

#include <string>

namespace support {

// EAN-13 of 490123456789 (check digit 4): the worked example of the EAN/JAN symbology.
inline const std::string EAN13_490123456789 = "101"
                                              "0001011"
                                              "0100111"
                                              "0011001"
                                              "0010011"
                                              "0100001"
                                              "0011101"
                                              "01010"
                                              "1001110"
                                              "1010000"
                                              "1000100"
                                              "1001000"
                                              "1110100"
                                              "1011100"
                                              "1010";
// EAN-8 of 4901234 (check digit 7), the other worked example.
inline const std::string EAN8_4901234 = "101"
                                        "0100011"
                                        "0001011"
                                        "0001101"
                                        "0011001"
                                        "01010"
                                        "1101100"
                                        "1000010"
                                        "1011100"
                                        "1000100"
                                        "1010";

// Code 39, ISO/IEC 16388: "*" is n w n n w n w n n and "0" is n n n w w n w n n, each followed by the gap.
inline const std::string CODE39_STAR = "1210303010";
inline const std::string CODE39_0 = "1012303010";

// Code 128, ISO/IEC 15417 widths: start A 2 1 1 4 1 2, start B 2 1 1 2 1 4, start C 2 1 1 2 3 2, value 12 1 1 2 2 3 2,
// value 14 1 2 2 2 3 1, value 33 ("A") 1 1 1 3 2 3, value 34 1 3 1 1 2 3, stop 2 3 3 1 1 1 2.
inline const std::string CODE128_START_A = "301612";
inline const std::string CODE128_START_B = "301216";
inline const std::string CODE128_START_C = "301252";
inline const std::string CODE128_12 = "103252";
inline const std::string CODE128_14 = "123250";
inline const std::string CODE128_33 = "101434";
inline const std::string CODE128_34 = "141034";
inline const std::string CODE128_STOP = "3450103";

// NW-7, EN 798 (bar, space, ... bar, then the gap): A n n w w n w n, B n w n w n n w, D n n n w w w n, 0 n n n n n w w.
inline const std::string NW7_A = "10321210";
inline const std::string NW7_B = "12121030";
inline const std::string NW7_D = "10123210";
inline const std::string NW7_0 = "10101230";
// 1 n n n n w w n, 2 n n n w n n w, 3 w w n n n n n, 4 n n w n n w n, 5 w n n n n w n, 6 n w n n n n w.
inline const std::string NW7_123456 = "10103210"
                                      "10121030"
                                      "32101010"
                                      "10301210"
                                      "30101210"
                                      "12101030";

// ITF, ISO/IEC 16390: start n n n n, stop w n n; "12" interleaves 1 (w n n n w) as bars with 2 (n w n n w) as
// spaces, "17" 1 with 7 (n n n w w).
inline const std::string ITF_START = "1010";
inline const std::string ITF_STOP = "301";
inline const std::string ITF_12 = "3012101032";
inline const std::string ITF_17 = "3010101232";
// 1234567 with its check digit 0 (sum 60): pairs 12, 34 (w w n n n / n n w n w), 56 (w n w n n / n w w n n) and
// 70 (n n n w w / n n w w n).
inline const std::string ITF_12345670 = "3012101032"
                                        "3030121012"
                                        "3012321010"
                                        "1010123230";

// Customer barcode: start, stop, the blank CC4 and the digit patterns of the worked examples.
inline const std::string CUSTOMER_START = "007030";
inline const std::string CUSTOMER_STOP = "307000";
inline const std::string CC4 = "203060";
inline const std::string CUSTOMER_DIGITS_1_TO_7 = "707020"
                                                  "703060"
                                                  "307060"
                                                  "706030"
                                                  "702070"
                                                  "306070"
                                                  "607030";
inline const std::string CUSTOMER_DIGITS_8_TO_0 = "603070"
                                                  "207070"
                                                  "702020";

inline std::string Repeat(const std::string &piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// "1234567" and 13 blanks: sum 210, check CC8; 21 blanks: 20 × CC4, sum 280, check 5.
inline const std::string CUSTOMER_1234567 =
    CUSTOMER_START + CUSTOMER_DIGITS_1_TO_7 + Repeat(CC4, 13) + "707070" + CUSTOMER_STOP;
inline const std::string CUSTOMER_EMPTY = CUSTOMER_START + Repeat(CC4, 20) + "702070" + CUSTOMER_STOP;

} // namespace support
