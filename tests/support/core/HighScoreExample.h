// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The high-score file after the first entry ever ("abc", sets of two, 5 wrong moves) over the
// layout list, byte for byte.

#include <string>

namespace testing_support {

inline const std::string workedExample = "2\r\n5\r\n"
                                         "1\r\n99\r\n1\r\n99\r\n1\r\n99\r\n1\r\n99\r\n"
                                         "1\r\n99\r\n1\r\n99\r\n1\r\n99\r\n1\r\n99\r\n"
                                         "2 cards   5 errors  abc\r\n"
                                         ".                            .\r\n"
                                         "..                          ..\r\n"
                                         "...                        ...\r\n"
                                         "....                      ....\r\n"
                                         ".....                    .....\r\n"
                                         "......                  ......\r\n"
                                         ".......                .......\r\n"
                                         "........              ........\r\n";

} // namespace testing_support
