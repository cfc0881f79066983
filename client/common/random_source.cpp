/*
 * Draws bounded random numbers from the system's source, or from a function a test installed,
 * which stays until it is replaced.
 */
#include "common/random_source.h"

#include <QRandomGenerator>

namespace {
std::function<quint32(quint32)> &override_()
{
    static std::function<quint32(quint32)> fn;
    return fn;
}
} // namespace

quint32 RandomSource::bounded(quint32 bound)
{
    const auto &fn = override_();
    if (fn) {
        // The modulo keeps a test function's answer below the bound.
        return fn(bound) % bound;
    }
    // QRandomGenerator::system() draws from the operating system's secure source.
    return QRandomGenerator::system()->bounded(bound);
}

void RandomSource::setForTesting(std::function<quint32(quint32)> source)
{
    override_() = std::move(source);
}
