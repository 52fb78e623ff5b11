#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace platform
{
// Keeps one running instance of the application per preferences folder and
// lets later launches hand their command line to it.
//
// The first instance for a folder holds an exclusive lock on a file in it and
// listens on a local socket named after the folder; a later launch finds the
// lock taken, sends its command line over the socket and exits. Instances
// with different preferences folders (tests with their own HOME) run side by
// side. Only processes of the same user are listened to, and a command line
// is at most maxCommandLineBytes long.
class SingleInstanceChannel : private juce::Thread
{
public:
    using CommandLineHandler = std::function<void(const juce::String&)>;

    static constexpr int maxCommandLineBytes = 64 * 1024;

    // Tries to become the running instance for folder (created when missing).
    // When the lock cannot be made at all (an unwritable folder), this
    // instance counts as the running one: it is better to start than to refuse.
    explicit SingleInstanceChannel(const juce::File& folder);
    ~SingleInstanceChannel() override;

    bool isRunningInstance() const noexcept { return lockFile >= 0 || !lockAttempted; }

    // For a later launch: delivers commandLine to the running instance,
    // retrying for up to timeoutMs while it is still starting. True when the
    // whole text was handed over.
    bool sendToRunningInstance(const juce::String& commandLine, int timeoutMs = 3000) const;

    // For the running instance: listens until destruction and calls handler on
    // the message thread with each command line received.
    bool startListening(CommandLineHandler handler);

private:
    void run() override;
    void serve(int connection);
    std::string socketName() const;

    juce::File folder;
    int lockFile = -1;
    bool lockAttempted = false;
    int listeningSocket = -1;
    CommandLineHandler handler;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

    JUCE_DECLARE_NON_COPYABLE(SingleInstanceChannel)
};
} // namespace platform
