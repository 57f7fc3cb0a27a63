// The jelly palette reads apart: the first eight colours (the ones most levels use)
// stay far apart for full colour vision and for the three kinds of colour
// blindness (simulated on linear RGB, compared in CIELAB), and all twenty stay
// apart for full colour vision.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "board/looks/material_config.h"

using Engine::Color;
using Tavo::MaterialConfig;
using Tavo::Features::Common::JellyType;

namespace {
using Matrix = std::array<std::array<double, 3>, 3>;
struct Vision {
    const char* name;
    Matrix m;
};
// Full colour vision and full-severity protanopia, deuteranopia, tritanopia
// (the commonly used simulation matrices of Machado, Oliveira and Fernandes, 2009).
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<double, 3> Lab(Color colour, const Matrix& m) {
    double in[3] = {Linear(colour.r), Linear(colour.g), Linear(colour.b)};
    double rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(int a, int b, const Matrix& m) {
    auto la = Lab(MaterialConfig::PaletteColor(static_cast<JellyType>(a)), m);
    auto lb = Lab(MaterialConfig::PaletteColor(static_cast<JellyType>(b)), m);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}
}  // namespace

TEST(PaletteTest, ColoursStayApartAlsoForColourBlindPlayers) {
    // A colour difference of 20 (CIE 1976) reads as plainly different at phone
    // size; the old palette's red/maroon or teal/cyan fell well below it.
    struct Case {
        int colours;
        bool colourBlindToo;
        double atLeast;
    };
    const Case cases[] = {{8, true, 20.0}, {20, false, 20.0}};
    for (const Case& c : cases)
        for (const Vision& vision : kVisions) {
            if (!c.colourBlindToo && std::string(vision.name) != "normal") continue;
            for (int a = 1; a <= c.colours; ++a)
                for (int b = a + 1; b <= c.colours; ++b)
                    EXPECT_GE(Distance(a, b, vision.m), c.atLeast)
                        << "colours " << a << " and " << b << " for " << vision.name;
        }
}
