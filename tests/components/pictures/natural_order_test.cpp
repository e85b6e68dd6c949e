// File names in the order people expect.
#include "components/pictures/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace orrery;

// Runs of digits compare by value, so 2 comes before 10. Names that differ only in leading zeros
// put the shorter run first, as 7 before 007. Other characters keep their byte order once case is
// set aside: '.' follows '-', which puts photo.jpg after every numbered photo.
TEST(NaturalOrderTest, SortsNumbersByValueAndLettersWithoutCase) {
    std::vector<std::string> names = {
        "photo-10.jpg", "photo-2.jpg", "Photo-3.jpg", "photo-1.jpg",  "photo-007.jpg",
        "photo-7.jpg",  "photo.jpg",   "a.png",       "B.png",        "photo-2b.jpg",
        "photo-2a.jpg", "10",          "9",           "photo-100.jpg"};
    // std::sort needs a strict weak order from its comparison; the next test checks that
    // natural_less gives one.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return natural_less(a, b); });
    const std::vector<std::string> expected = {"9",
                                               "10",
                                               "a.png",
                                               "B.png",
                                               "photo-1.jpg",
                                               "photo-2.jpg",
                                               "photo-2a.jpg",
                                               "photo-2b.jpg",
                                               "Photo-3.jpg",
                                               "photo-7.jpg",
                                               "photo-007.jpg",
                                               "photo-10.jpg",
                                               "photo-100.jpg",
                                               "photo.jpg"};
    EXPECT_EQ(names, expected);
}

TEST(NaturalOrderTest, IsAStrictOrderInWhichOnlyEqualNamesTie) {
    // Besides case and leading zeros, the list holds a number too large for 64 bits and a byte
    // that is negative where char is signed.
    const std::vector<std::string> names = {"",
                                            "0",
                                            "00",
                                            "a",
                                            "A",
                                            "a0",
                                            "a00",
                                            "a1",
                                            "a01",
                                            "x9y",
                                            "x09y",
                                            "x10y",
                                            "~",
                                            "photo-2",
                                            "photo-10",
                                            std::string("\xff", 1),
                                            "99999999999999999999999"};
    for (const std::string& a : names) {
        EXPECT_FALSE(natural_less(a, a)) << a;
        for (const std::string& b : names) {
            if (a != b) {
                // Exactly one direction must hold. If both were false, names such as "a" and "A"
                // or "0" and "00" would tie, and their order after a sort would be left open.
                EXPECT_NE(natural_less(a, b), natural_less(b, a)) << a << " / " << b;
            }
            for (const std::string& c : names) {
                // Transitivity is tried on every triple, 17 x 17 x 17 in all, since the tie-breaks
                // for case and zeros could each look right in pairs and still form a cycle.
                if (natural_less(a, b) && natural_less(b, c)) {
                    EXPECT_TRUE(natural_less(a, c)) << a << " < " << b << " < " << c;
                }
            }
        }
    }
}
