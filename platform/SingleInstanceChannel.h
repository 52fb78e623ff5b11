#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/HandOverMessage.h"
#include "platform/SingleInstanceAddress.h"

namespace platform
{
// Keeps one running instance of the application per preferences folder and
// lets later launches hand their command line to it: the list of arguments,
// each arriving as it was sent (HandOverMessage).
//
// The first instance for a folder holds an exclusive lock on a file in it and
// listens at the folder's address (SingleInstanceAddress); a later launch
// finds the lock taken, sends its command line and waits for the answer.
// Instances with different preferences folders (tests with their own HOME)
// run side by side. Only processes of the same user are listened to, and a
// command line is sent only to a listener of the same user.
//
// The answer is true: a launch hears "taken" only when the running instance
// has taken the command line on its message thread, and a command line whose
// sender was not told "taken" is never handled. Idle or slow senders do not
// hold up others.
class SingleInstanceChannel : private juce::Thread
{
public:
    // Whether the running instance takes a command line now, or why not.
    enum class Readiness
    {
        takes,
        dialogOpen, // a modal dialog is open; it takes command lines again once it closes
        ending      // it is quitting
    };
    // Message thread: the running instance's readiness now.
    using ReadinessCheck = std::function<Readiness()>;
    // Message thread: handles a command line that was taken.
    using CommandLineHandler = std::function<void(const juce::StringArray&)>;

    enum class Delivery
    {
        taken,           // the running instance has taken it
        dialogOpen,      // refused: the running instance is showing a dialog
        ending,          // refused: the running instance is quitting
        noAnswer,        // nobody answered in time
        foreignListener, // another user's process listens at the address: nothing was sent
        tooLong          // more than maxCommandLineBytes or maxArguments: nothing was sent
    };

    static constexpr int maxCommandLineBytes = static_cast<int>(maxHandOverBytes);
    static constexpr int maxArguments = maxHandOverArguments;
    static constexpr int maxConnections = 16;
    // A sender has this long from its connection to the end of its command line.
    static constexpr int readTimeoutMs = 2000;
    // The message thread has this long to take or refuse a command line.
    static constexpr int answerTimeoutMs = 2000;
    // Once this goes, a sender has at most this long left to finish its
    // command line: the quit waits for it.
    static constexpr int closingReadTimeoutMs = 500;

    // Tries to become the running instance for folder (created when missing).
    // When the lock cannot be made at all (an unwritable folder), this
    // instance counts as the running one: it is better to start than to refuse.
    explicit SingleInstanceChannel(const juce::File& folder);
    ~SingleInstanceChannel() override;

    bool isRunningInstance() const noexcept { return lockFile >= 0 || !lockAttempted; }

    // For a later launch: delivers the arguments to the running instance,
    // retrying the connection for up to connectTimeoutMs while it is still
    // starting, then waiting for its answer. Never call it on the message
    // thread of the running instance itself. An instance that lets the lock
    // go meanwhile, or that closes the connection unanswered and then no
    // longer listens, has quit: the launch hears that it is ending.
    Delivery sendToRunningInstance(const juce::StringArray& arguments, int connectTimeoutMs = 3000) const;

    // For the running instance: listens until destruction. Each command line
    // received whole and well formed goes to the message thread (any other
    // bytes are dropped unanswered); when readiness() says it takes it there,
    // the sender is told it was taken and handler is called with it,
    // otherwise the sender is told why it was refused. Once the message loop
    // has been told to stop, the sender is told the instance is ending: no
    // message will decide any more. When this goes, new connections are
    // refused at once, and every connection made before, accepted or still
    // waiting to be, is read to the end of its command line (for at most
    // closingReadTimeoutMs) and told the instance is ending, before the
    // socket closes and the lock is given back. False, with the reason in
    // failure, when it cannot listen.
    bool startListening(ReadinessCheck readiness, CommandLineHandler handler, juce::String& failure);

    // How a launch's result reads for the user; empty for taken.
    static juce::String describe(Delivery delivery, const juce::String& applicationName);

private:
    struct Connection;

    void run() override;
    // False when no connection was waiting.
    bool acceptConnection();
    // Takes in every connection still waiting, and gives each one at most
    // closingReadTimeoutMs from now.
    void startClosing();
    // False when the connection is finished and is to be closed.
    bool readFrom(Connection& connection);
    bool answer(Connection& connection);
    // Sends the decided verdict, if any, to the sender.
    static void tellVerdict(Connection& connection);

    juce::File folder;
    SingleInstanceAddress address;
    int lockFile = -1;
    bool lockAttempted = false;
    int listeningSocket = -1;
    bool ownsSocketFile = false;
    ReadinessCheck readiness;
    CommandLineHandler handler;
    std::vector<std::unique_ptr<Connection>> connections; // the listening thread's only
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    std::atomic<bool> closing { false }; // the socket takes no new connections

    JUCE_DECLARE_NON_COPYABLE(SingleInstanceChannel)
};
} // namespace platform
