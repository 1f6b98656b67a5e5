#pragma once

// The board's scale setting: how start-up makes one board cell one device pixel at zoom 1.

#include <cstdint>
#include <optional>
#include <string>

namespace spieltafel {

struct Skalierung {
    /// realY / screenY, divided in 32-bit arithmetic.
    float ry = 0;
    /// ry in "%f" notation: the scale setting as the program states it.
    std::string einstellung;
    /// The scale to hand the toolkit: setting times the monitor's scale, brought to the nearest
    /// tenth with halves away from zero; none when the setting is unusable (a height of 0).
    std::optional<double> toolkitFaktor;
};

/// The scale for a primary screen realY logical rows high and a display 0 of screenY device rows
/// whose own scale is monitorSkala.
Skalierung BerechneSkalierung(std::int64_t realY, std::int64_t screenY, double monitorSkala);

/// A value brought to the nearest tenth, halves away from zero.
double AufZehntel(double wert);

}  // namespace spieltafel
