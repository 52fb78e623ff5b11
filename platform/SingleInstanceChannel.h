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
//
// A live instance gets the command line however slow it is: it listens from
// the moment it holds the lock, so that the kernel keeps connections until it
// accepts them, and tells a launch as soon as the command line has arrived
// whole; the launch then waits for the message thread's decision. Only an
// instance that is stuck is reported as not answering: one that has not
// taken in the command line within startTimeoutMs of the launch, or whose
// message thread has not come to it within answerTimeoutMs.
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

    // The lock's file in the preferences folder.
    static constexpr const char* lockFileName = ".instance.lock";
    static constexpr int maxCommandLineBytes = static_cast<int>(maxHandOverBytes);
    static constexpr int maxArguments = maxHandOverArguments;
    static constexpr int maxConnections = 16;
    // A sender has this long from its connection to the end of its command line.
    static constexpr int readTimeoutMs = 2000;
    // How long a launch waits for the running instance to take in its
    // command line: a starting instance accepts connections only once its
    // start has come far enough, which a slow machine may take seconds for.
    static constexpr int startTimeoutMs = 30000;
    // The message thread has this long to take or refuse a command line that
    // has arrived: it may be busy for seconds on a slow machine (starting,
    // reading a file); one that does not come to it in this time is stuck.
    static constexpr int answerTimeoutMs = 30000;
    // Once this goes, a sender has at most this long left to finish its
    // command line: the quit waits for it.
    static constexpr int closingReadTimeoutMs = 500;
    // A start waits this long at most for launches that only look at the
    // lock (each takes it shared for a moment) to let it go: then it gives
    // up, and the lock's holder counts as a quitting instance. Launches
    // that look one after the other, however many, do not make it give up.
    static constexpr int lockLookTimeoutMs = 3000;

    // Tries to become the running instance for folder (created when missing),
    // waiting for launches that look at the lock meanwhile (lockLookTimeoutMs).
    // When the lock cannot be made at all (an unwritable folder), this
    // instance counts as the running one: it is better to start than to refuse.
    explicit SingleInstanceChannel(const juce::File& folder);
    // Stops listening (see stopListening), then gives the lock back.
    ~SingleInstanceChannel() override;

    bool isRunningInstance() const noexcept { return lockFile >= 0 || !lockAttempted; }

    // Why later launches reach this instance at a name that other local
    // users can see and take first, when they do (SingleInstanceAddress);
    // empty otherwise. For the instance to say.
    const juce::String& getAddressRefusal() const noexcept { return address.refusal; }

    // Whether a running instance holds the lock of folder now. The lock is
    // taken shared for a moment, which keeps no instance from starting.
    static bool instanceRuns(const juce::File& folder);

    // For a later launch: delivers the arguments to the running instance and
    // waits for its answer. Until the instance has taken in the command line
    // (it may be starting), for up to waitForInstanceMs from now; once it has,
    // for as long as its message thread may take (answerTimeoutMs). Never call
    // it on the message thread of the running instance itself. An instance
    // that lets the lock go meanwhile, or that closes the connection
    // unanswered and then no longer listens, has quit: the launch hears that
    // it is ending.
    Delivery sendToRunningInstance(const juce::StringArray& arguments, int waitForInstanceMs = startTimeoutMs) const;

    // For the running instance, as soon as it holds the lock: takes the
    // folder's address, where later launches' connections now wait in the
    // kernel until startAnswering takes them in. False, with the reason in
    // failure, when it cannot listen.
    bool listen(juce::String& failure);

    // For the running instance once it listens: a thread of its own answers
    // until stopListening. Each command line received whole and well formed
    // goes to the message thread (any other bytes are dropped unanswered);
    // when readiness() says it takes it there, the sender is told it was
    // taken and handler is called with it, otherwise the sender is told why
    // it was refused. Once the message loop has been told to stop, the
    // sender is told the instance is ending: no message will decide any
    // more. False, with the reason in failure, when it cannot answer.
    bool startAnswering(ReadinessCheck readiness, CommandLineHandler handler, juce::String& failure);

    // listen, then startAnswering.
    bool startListening(ReadinessCheck readiness, CommandLineHandler handler, juce::String& failure);

    // New connections are refused from now on, and every connection made
    // before, accepted or still waiting to be, is read to the end of its
    // command line (for at most closingReadTimeoutMs) and told the instance
    // is ending; then the socket closes. The lock stays until destruction:
    // the instance may still be writing its settings. Before the message
    // loop's objects go.
    void stopListening();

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
    // senderGone: the sender has closed its end; a command line not yet
    // decided is then dropped.
    bool answer(Connection& connection, bool senderGone);
    // Sends the decided verdict, if any, to the sender.
    static void tellVerdict(Connection& connection);
    // Answers connections until the channel is closing and each one made
    // before has been answered: on the listening thread, or on the calling
    // thread when the instance ends before it started answering.
    void serve();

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
