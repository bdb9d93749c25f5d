// A small JACK client that plays a plucked-note phrase into the standalone program and records
// what comes back, the way a guitarist's interface would. It offers two output ports (the
// program's input device) and two input ports (its output device), all under its client name.
//
//   grimhalde_jack_client NAME SECONDS
//
// It prints "ready" once its ports exist, waits for SIGUSR1 (sent once the program's input is
// unmuted), records SECONDS of the program's output, and prints one line of figures:
//   frames=N rms_db=R peak=P finite=0|1 dry_correlation=C xruns=X connected=0|1
// The exit status is 0 when the recording is the processed phrase: finite, not silent, and not
// the dry input passed through; 1 otherwise; 2 when the client cannot run.

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int numChannels = 2;

std::atomic<bool> measuring { false };
std::atomic<bool> shutDown { false };

void startMeasuring (int)
{
    measuring.store (true);
}

// Plucked strings (Karplus-Strong): open chords and single notes, soft to hard picking,
// with rests between them so the gate and the tails are exercised too.
std::vector<float> makePhrase (double rate)
{
    struct Note
    {
        double start, frequency, level;
    };
    const Note notes[] = {
        { 0.00, 82.41, 0.25 },  { 0.45, 110.00, 0.35 }, { 0.90, 146.83, 0.50 }, { 1.35, 196.00, 0.70 },
        { 2.00, 82.41, 0.90 },  { 2.02, 123.47, 0.80 }, { 2.04, 164.81, 0.80 }, { 3.10, 329.63, 0.30 },
        { 3.40, 246.94, 0.45 }, { 3.70, 220.00, 0.60 },
    };
    const double length = 4.5;
    std::vector<float> phrase (static_cast<size_t> (length * rate), 0.0f);
    std::mt19937 noise (7);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);

    for (const auto& note : notes)
    {
        const auto period = static_cast<size_t> (rate / note.frequency);
        std::vector<float> line (period);
        for (auto& sample : line)
            sample = uniform (noise);
        const auto begin = static_cast<size_t> (note.start * rate);
        size_t position = 0;
        for (size_t i = begin; i < phrase.size(); ++i)
        {
            const size_t next = (position + 1) % period;
            const float output = line[position];
            line[position] = 0.498f * (line[position] + line[next]);
            position = next;
            phrase[i] += static_cast<float> (note.level * 0.3) * output;
        }
    }
    return phrase;
}

struct Client
{
    jack_client_t* handle = nullptr;
    jack_port_t* sends[numChannels] {};
    jack_port_t* returns[numChannels] {};
    std::vector<float> phrase;
    size_t phrasePosition = 0;

    // The recording and the dry signal that was sent during it, preallocated.
    std::vector<float> recorded[numChannels];
    std::vector<float> sent;
    std::atomic<size_t> recordedFrames { 0 };
    std::atomic<int> xruns { 0 };

    static int process (jack_nframes_t frames, void* self)
    {
        return static_cast<Client*> (self)->processFrames (frames);
    }

    int processFrames (jack_nframes_t frames)
    {
        float* out[numChannels];
        const float* in[numChannels];
        for (int c = 0; c < numChannels; ++c)
        {
            out[c] = static_cast<float*> (jack_port_get_buffer (sends[c], frames));
            in[c] = static_cast<const float*> (jack_port_get_buffer (returns[c], frames));
        }

        const bool record = measuring.load (std::memory_order_relaxed);
        size_t done = recordedFrames.load (std::memory_order_relaxed);
        for (jack_nframes_t i = 0; i < frames; ++i)
        {
            const float dry = phrase[phrasePosition];
            phrasePosition = (phrasePosition + 1) % phrase.size();
            for (int c = 0; c < numChannels; ++c)
                out[c][i] = dry;

            if (record && done < sent.size())
            {
                for (int c = 0; c < numChannels; ++c)
                    recorded[c][done] = in[c][i];
                sent[done] = dry;
                ++done;
            }
        }
        recordedFrames.store (done, std::memory_order_release);
        return 0;
    }

    static int countXrun (void* self)
    {
        static_cast<Client*> (self)->xruns.fetch_add (1);
        return 0;
    }

    static void serverGone (void*) { shutDown.store (true); }
};

// The largest normalised correlation between the output and the dry signal over lags of up to
// 100 ms: near 1 when the program passed its input through unprocessed.
double dryCorrelation (const std::vector<float>& output, const std::vector<float>& dry, size_t frames, double rate)
{
    const auto maxLag = static_cast<size_t> (0.1 * rate);
    double best = 0.0;
    for (size_t lag = 0; lag <= maxLag && lag < frames; lag += 1)
    {
        double cross = 0.0, energyOut = 0.0, energyDry = 0.0;
        for (size_t i = lag; i < frames; i += 4)
        {
            cross += static_cast<double> (output[i]) * dry[i - lag];
            energyOut += static_cast<double> (output[i]) * output[i];
            energyDry += static_cast<double> (dry[i - lag]) * dry[i - lag];
        }
        if (energyOut > 0.0 && energyDry > 0.0)
            best = std::max (best, std::abs (cross) / std::sqrt (energyOut * energyDry));
    }
    return best;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s NAME SECONDS\n", argv[0]);
        return 2;
    }
    const std::string name = argv[1];
    const double seconds = std::atof (argv[2]);

    std::signal (SIGUSR1, startMeasuring);

    Client client;
    jack_status_t status {};
    client.handle = jack_client_open (name.c_str(), JackNoStartServer, &status);
    if (client.handle == nullptr)
    {
        std::fprintf (stderr, "cannot open a JACK client (status 0x%x)\n", static_cast<unsigned> (status));
        return 2;
    }

    const double rate = jack_get_sample_rate (client.handle);
    client.phrase = makePhrase (rate);
    const auto capacity = static_cast<size_t> (seconds * rate);
    for (auto& channel : client.recorded)
        channel.assign (capacity, 0.0f);
    client.sent.assign (capacity, 0.0f);

    for (int c = 0; c < numChannels; ++c)
    {
        const auto number = std::to_string (c + 1);
        client.sends[c] = jack_port_register (
            client.handle, ("send_" + number).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        client.returns[c] = jack_port_register (
            client.handle, ("return_" + number).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (client.sends[c] == nullptr || client.returns[c] == nullptr)
        {
            std::fprintf (stderr, "cannot register ports\n");
            jack_client_close (client.handle);
            return 2;
        }
    }

    jack_set_process_callback (client.handle, Client::process, &client);
    jack_set_xrun_callback (client.handle, Client::countXrun, &client);
    jack_on_shutdown (client.handle, Client::serverGone, &client);
    if (jack_activate (client.handle) != 0)
    {
        std::fprintf (stderr, "cannot activate the client\n");
        jack_client_close (client.handle);
        return 2;
    }

    std::printf ("ready\n");
    std::fflush (stdout);

    // The driver unmutes the program and then signals; give up after five minutes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (5);
    while (!measuring.load() && !shutDown.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

    const int xrunsBefore = client.xruns.load();
    while (client.recordedFrames.load (std::memory_order_acquire) < capacity && !shutDown.load()
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

    const bool connected = jack_port_connected (client.sends[0]) > 0 && jack_port_connected (client.returns[0]) > 0;
    jack_deactivate (client.handle);
    const int xruns = client.xruns.load() - xrunsBefore;
    jack_client_close (client.handle);

    const size_t frames = client.recordedFrames.load();
    bool finite = true;
    double energy = 0.0, peak = 0.0;
    for (const auto& channel : client.recorded)
        for (size_t i = 0; i < frames; ++i)
        {
            finite = finite && std::isfinite (channel[i]);
            energy += static_cast<double> (channel[i]) * channel[i];
            peak = std::max (peak, static_cast<double> (std::abs (channel[i])));
        }
    const double rms = frames > 0 ? std::sqrt (energy / (numChannels * static_cast<double> (frames))) : 0.0;
    const double rmsDb = 20.0 * std::log10 (std::max (rms, 1e-12));
    const double correlation = finite ? dryCorrelation (client.recorded[0], client.sent, frames, rate) : 1.0;

    std::printf ("frames=%zu rms_db=%.1f peak=%.3f finite=%d dry_correlation=%.3f xruns=%d connected=%d\n",
                 frames,
                 rmsDb,
                 peak,
                 finite ? 1 : 0,
                 correlation,
                 xruns,
                 connected ? 1 : 0);

    const bool processedPhrase = frames == capacity && finite && rmsDb > -60.0 && correlation < 0.9;
    return processedPhrase ? 0 : 1;
}
