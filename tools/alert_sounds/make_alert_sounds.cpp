// Writes the four default alert sounds as 16-bit mono wave files into the folder given on the
// command line: bird.wav (new message), stelephone.wav (incoming call), chimes.wav (connected)
// and tada.wav (disconnected). Every sound is synthesised here, so no recording is shipped.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

Samples Silence(double seconds)
{
    return Samples(static_cast<std::size_t>(seconds * kRate), 0.0);
}

// Adds a tone starting at `start` seconds: frequency sweeping from f0 to f1, with a few soft
// overtones, a short attack and an exponential decay.
void AddTone(Samples& out, double start, double length, double f0, double f1, double gain,
             double decay, std::initializer_list<double> overtones = {})
{
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    if (out.size() < first + count)
        out.resize(first + count, 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double progress = t / length;
        const double frequency = f0 + (f1 - f0) * progress;
        phase += 2 * kPi * frequency / kRate;
        const double attack = std::min(1.0, t / 0.006);
        const double release = std::min(1.0, (length - t) / 0.012);
        const double envelope = attack * release * std::exp(-decay * t);
        double value = std::sin(phase);
        double weight = 0.5;
        for (double overtone : overtones) {
            value += weight * std::sin(phase * overtone);
            weight *= 0.5;
        }
        out[first + i] += gain * envelope * value;
    }
}

Samples Bird()
{
    Samples s = Silence(0.75);
    // Two quick chirps rising and falling, then a short trill.
    AddTone(s, 0.00, 0.09, 2600, 3900, 0.35, 8);
    AddTone(s, 0.11, 0.09, 3900, 2800, 0.35, 8);
    for (int i = 0; i < 4; ++i)
        AddTone(s, 0.30 + i * 0.07, 0.05, 3300, 3700, 0.28, 14);
    return s;
}

Samples Telephone()
{
    // One ring: two bursts of a warbling dual tone; the player loops it while the call rings.
    Samples s = Silence(1.6);
    for (double burst : {0.0, 0.5}) {
        for (int i = 0; i < 8; ++i) {
            const double at = burst + i * 0.05;
            const double f = i % 2 ? 1350 : 1050;
            AddTone(s, at, 0.05, f, f, 0.22, 2, {2.0});
            AddTone(s, at, 0.05, f * 1.25, f * 1.25, 0.12, 2);
        }
    }
    return s;
}

Samples Chimes()
{
    // Three rising bell notes (E5, G#5, B5) with inharmonic partials, ringing out.
    Samples s = Silence(1.4);
    const double notes[] = {659.25, 830.61, 987.77};
    for (int i = 0; i < 3; ++i)
        AddTone(s, i * 0.16, 1.1 - i * 0.1, notes[i], notes[i], 0.22, 3.2, {2.76, 5.4});
    return s;
}

Samples Tada()
{
    // A falling two-step: a bright chord, then a softer, lower one.
    Samples s = Silence(1.2);
    for (double f : {784.0, 987.77, 1174.66})
        AddTone(s, 0.0, 0.28, f, f, 0.16, 4, {2.0});
    for (double f : {523.25, 659.25, 783.99})
        AddTone(s, 0.26, 0.85, f, f, 0.16, 3, {2.0});
    return s;
}

void Put16(std::ofstream& out, std::uint16_t v)
{
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t v)
{
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool WriteWave(const std::filesystem::path& path, const Samples& samples)
{
    // Normalise to a comfortable peak so no sound clips or startles.
    double peak = 0.0;
    for (double v : samples)
        peak = std::max(peak, std::abs(v));
    const double scale = peak > 0 ? 0.6 / peak : 0.0;

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (double v : samples) {
        const double clamped = std::clamp(v * scale, -1.0, 1.0);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
    }
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const struct {
        const char* name;
        Samples samples;
    } sounds[] = {{"bird.wav", Bird()}, {"stelephone.wav", Telephone()}, {"chimes.wav", Chimes()}, {"tada.wav", Tada()}};
    for (const auto& sound : sounds) {
        if (!WriteWave(folder / sound.name, sound.samples)) {
            std::fprintf(stderr, "cannot write %s\n", (folder / sound.name).string().c_str());
            return 1;
        }
    }
    return 0;
}
