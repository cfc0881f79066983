#pragma once

#include <QtGlobal>

#include <functional>

// A secure source of random numbers (the system's). Tests replace it to make
// generated codes predictable.
class RandomSource {
public:
    // A number in [0, bound).
    static quint32 bounded(quint32 bound);
    // Pass an empty function to go back to the system's secure source.
    static void setForTesting(std::function<quint32(quint32 bound)> source);
};
