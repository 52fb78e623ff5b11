#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace testsupport
{
// Another X11 client on the test's display that takes the clipboard (the
// CLIPBOARD selection) while this object lives, as a program that copied a
// picture does: it offers TARGETS and a small PNG picture, and text only
// when given some; every other request is refused. It answers from a thread
// of its own on a connection of its own; when it goes, its window goes and
// nobody owns the clipboard any more.
class ForeignClipboardOwner
{
public:
    explicit ForeignClipboardOwner(std::string offeredText = {});
    ~ForeignClipboardOwner();

    ForeignClipboardOwner(const ForeignClipboardOwner&) = delete;
    ForeignClipboardOwner& operator=(const ForeignClipboardOwner&) = delete;

    // Whether it owns the clipboard (false without a display).
    bool ownsClipboard() const noexcept { return owning; }
    // How many requests for the clipboard's content it has answered.
    int getNumAnsweredRequests() const noexcept { return answered.load(); }

private:
    struct Connection;
    void serve();

    std::unique_ptr<Connection> connection;
    const std::string text;
    bool owning = false;
    std::atomic<bool> stopping { false };
    std::atomic<int> answered { 0 };
    std::thread server;
};
} // namespace testsupport
