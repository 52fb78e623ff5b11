// The display server is asked for its first answer before the X library
// connects: at the place the library itself connects to for the name, with
// the set-up request it sends, and no longer than the time given.
#include <gtest/gtest.h>

#include "platform/DisplayServerProbe.h"
#include "support/ScopedEnvironment.h"
#include "support/SilentDisplay.h"
#include "support/TemporaryFolder.h"

#include <xcb/xcb.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{
using platform::DisplayServerAnswer;
using testsupport::ReservedDisplayNumber;

enum class Place
{
    socketFile,
    abstractSocket,
    tcp4,
    tcp6
};

enum class Manner
{
    refuses,     // reads the set-up request whole and answers "Failed"
    closesAtOnce // closes each connection unread
};

// A stand-in display server for a reserved number, at one of the places a
// display is reached, that answers every client on a thread of its own and
// keeps the set-up request each one sent.
class StandInServer
{
public:
    StandInServer(const ReservedDisplayNumber& number, Place place, Manner mannerToUse)
        : socketPath(number.getSocketPath()), manner(mannerToUse)
    {
        if (!listenAt(place, number.getNumber()))
            return;
        thread = std::thread([this] { run(); });
    }

    ~StandInServer()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
        if (listening >= 0)
            ::close(listening);
        if (ownsSocketFile)
            ::unlink(socketPath.c_str());
    }

    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    bool isListening() const noexcept { return listening >= 0; }

    // The set-up requests received so far, each as far as it was read.
    std::vector<std::string> getRequests() const
    {
        const std::lock_guard<std::mutex> lock(guard);
        return requests;
    }

private:
    bool listenAt(Place place, int displayNumber)
    {
        sockaddr_storage address {};
        socklen_t length = 0;
        int domain = AF_UNIX;
        if (place == Place::socketFile || place == Place::abstractSocket)
        {
            auto& local = reinterpret_cast<sockaddr_un&>(address);
            local.sun_family = AF_UNIX;
            const auto offset = place == Place::abstractSocket ? 1 : 0;
            std::memcpy(local.sun_path + offset, socketPath.data(), socketPath.size());
            length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + socketPath.size());
            ownsSocketFile = place == Place::socketFile;
            if (ownsSocketFile)
                ::mkdir("/tmp/.X11-unix", 01777);
        }
        else if (place == Place::tcp4)
        {
            auto& internet = reinterpret_cast<sockaddr_in&>(address);
            domain = internet.sin_family = AF_INET;
            internet.sin_port = htons(static_cast<std::uint16_t>(6000 + displayNumber));
            internet.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof internet;
        }
        else
        {
            auto& internet = reinterpret_cast<sockaddr_in6&>(address);
            domain = internet.sin6_family = AF_INET6;
            internet.sin6_port = htons(static_cast<std::uint16_t>(6000 + displayNumber));
            internet.sin6_addr = in6addr_loopback;
            length = sizeof internet;
        }
        const int fd = ::socket(domain, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        if (domain != AF_UNIX)
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (domain == AF_INET6)
            ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd, 16) == 0)
        {
            listening = fd;
            return true;
        }
        ownsSocketFile = false;
        if (fd >= 0)
            ::close(fd);
        return false;
    }

    void run()
    {
        while (!stopping)
        {
            pollfd waiting { listening, POLLIN, 0 };
            if (::poll(&waiting, 1, 50) != 1)
                continue;
            const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            // Kept before the client can hear anything, so that a client
            // that has its answer finds its request here.
            const auto request = manner == Manner::refuses ? readRequest(connection) : std::string();
            {
                const std::lock_guard<std::mutex> lock(guard);
                requests.push_back(request);
            }
            if (manner == Manner::refuses && request.size() >= 12)
                refuse(connection, request[0] == 'l');
            ::close(connection);
        }
    }

    // Reads the request whole: its fixed part gives the lengths of the
    // authorisation's name and data, each padded to four bytes.
    static std::string readRequest(int connection)
    {
        std::string request;
        const auto readUpTo = [&](std::size_t size) {
            while (request.size() < size)
            {
                pollfd readable { connection, POLLIN, 0 };
                char buffer[256];
                if (::poll(&readable, 1, 2000) != 1)
                    return false;
                const auto got = ::read(connection, buffer, std::min(sizeof buffer, size - request.size()));
                if (got <= 0)
                    return false;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            return true;
        };
        if (!readUpTo(12) || (request[0] != 'l' && request[0] != 'B'))
            return request;
        const bool little = request[0] == 'l';
        const auto card16 = [&](std::size_t at) {
            const auto low = static_cast<unsigned char>(request[at + (little ? 0 : 1)]);
            const auto high = static_cast<unsigned char>(request[at + (little ? 1 : 0)]);
            return static_cast<std::size_t>(low | high << 8);
        };
        const auto padded = [](std::size_t size) { return (size + 3) / 4 * 4; };
        readUpTo(12 + padded(card16(6)) + padded(card16(8)));
        return request;
    }

    // "Failed", with no reason, in the client's byte order.
    static void refuse(int connection, bool little)
    {
        const char failed[8] = { 0, 0, little ? '\x0b' : '\0', little ? '\0' : '\x0b', 0, 0, 0, 0 };
        [[maybe_unused]] const auto written = ::write(connection, failed, sizeof failed);
    }

    std::string socketPath;
    Manner manner;
    int listening = -1;
    bool ownsSocketFile = false;
    std::atomic<bool> stopping { false };
    std::thread thread;
    mutable std::mutex guard;
    std::vector<std::string> requests;
};

// An authority file holding one MIT-MAGIC-COOKIE-1 entry for this machine
// and the display number, written by the file format's definition.
std::string authorityEntry(const std::string& cookie, int displayNumber)
{
    char hostName[256] = {};
    ::gethostname(hostName, sizeof hostName - 1);
    std::string entry;
    const auto append = [&entry](const std::string& field) {
        entry += static_cast<char>(field.size() >> 8);
        entry += static_cast<char>(field.size() & 0xff);
        entry += field;
    };
    entry += '\x01'; // FamilyLocal (256), most significant byte first
    entry += '\x00';
    append(hostName);
    append(std::to_string(displayNumber));
    append("MIT-MAGIC-COOKIE-1");
    append(cookie);
    return entry;
}

// The set-up request for that cookie, by the protocol's definition, in this
// machine's byte order (the tests run on little-endian machines).
std::string setupRequestWith(const std::string& cookie)
{
    std::string request { 'l', 0, 11, 0, 0, 0, 18, 0, 16, 0, 0, 0 };
    request += "MIT-MAGIC-COOKIE-1";
    request += std::string(2, '\0');
    request += cookie;
    return request;
}

std::string randomCookie()
{
    std::random_device source;
    std::string cookie;
    for (int i = 0; i < 16; ++i)
        cookie += static_cast<char>(source() & 0xff);
    return cookie;
}

// Connects to the name with the X library's own connection code and gives
// up at once (the stand-in answers "Failed").
void connectAsTheXLibraryDoes(const std::string& name)
{
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    xcb_disconnect(connection);
}

struct PlaceCase
{
    const char* label;
    std::string nameAfterNumber; // the display name is before + number + after
    std::string before;
    Place serverAt;
};

// Each name against a stand-in at one place: the probe reaches the stand-in
// exactly when the X library does, and sends it the same set-up request,
// with the cookie of the authority file.
TEST(DisplayServerProbe, ReachesTheServerWhereTheXLibraryDoesWithTheSameRequest)
{
    const PlaceCase cases[] = {
        { "a number: the socket file", "", ":", Place::socketFile },
        { "a number: the abstract socket", "", ":", Place::abstractSocket },
        { "a number: TCP on this machine when no local socket answers", "", ":", Place::tcp4 },
        { "a number and screen", ".1", ":", Place::socketFile },
        { "host unix", "", "unix:", Place::socketFile },
        { "host unix: no TCP", "", "unix:", Place::tcp4 },
        { "protocol unix", "", "unix/:", Place::abstractSocket },
        { "protocol unix: no TCP", "", "unix/:", Place::tcp4 },
        { "a host name", "", "localhost:", Place::tcp4 },
        { "a host name: not the local socket", "", "localhost:", Place::socketFile },
        { "protocol tcp and an address", ".0", "tcp/127.0.0.1:", Place::tcp4 },
        { "protocol inet and an address", "", "inet/127.0.0.1:", Place::tcp4 },
        { "protocol tcp without a host", "", "tcp/:", Place::tcp4 },
        { "protocol tcp without a host: not the socket file", "", "tcp/:", Place::socketFile },
        { "an unknown protocol", "", "decnet/:", Place::socketFile },
        { "IPv6 in brackets", "", "[::1]:", Place::tcp6 },
        { "no colon", "", "", Place::socketFile },
        { "more after the number", "x", ":", Place::socketFile },
        { "a screen that is not a number", ".x", ":", Place::socketFile },
    };
    ReservedDisplayNumber number;
    ASSERT_TRUE(number.isReserved()) << "every display number is in use";
    testsupport::TemporaryFolder folder;
    const auto cookie = randomCookie();
    const auto authority = folder.getFolder().getChildFile("authority");
    const auto entry = authorityEntry(cookie, number.getNumber());
    ASSERT_TRUE(authority.replaceWithData(entry.data(), entry.size()));
    testsupport::ScopedEnvironment environment;
    environment.set("XAUTHORITY", authority.getFullPathName().toRawUTF8());

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        StandInServer server(number, c.serverAt, Manner::refuses);
        if (!server.isListening() && c.serverAt == Place::tcp6)
        {
            std::printf("[ NOTE     ] %s: this machine has no IPv6 loopback\n", c.label);
            continue;
        }
        ASSERT_TRUE(server.isListening()) << "the stand-in cannot listen (the port taken?)";
        const auto name = c.before + std::to_string(number.getNumber()) + c.nameAfterNumber;

        const auto answer = platform::probeDisplayServer(name.c_str(), 5000);
        const auto probeRequests = server.getRequests();
        connectAsTheXLibraryDoes(name);
        const auto allRequests = server.getRequests();
        const std::vector<std::string> libraryRequests(allRequests.begin() + probeRequests.size(), allRequests.end());

        EXPECT_EQ(probeRequests.size(), libraryRequests.size()) << name << ": reached by one of the two only";
        if (probeRequests.size() != libraryRequests.size())
            continue;
        EXPECT_EQ(answer, probeRequests.empty() ? DisplayServerAnswer::unreachable : DisplayServerAnswer::answered)
            << name;
        if (!probeRequests.empty())
        {
            EXPECT_EQ(probeRequests, libraryRequests) << name;
            EXPECT_EQ(probeRequests.front(), setupRequestWith(cookie)) << name;
        }
    }
}

TEST(DisplayServerProbe, ASilentServerIsToldApartFromOneThatClosesOrIsNotThere)
{
    ReservedDisplayNumber number;
    ASSERT_TRUE(number.isReserved());
    const auto name = number.getName();
    {
        testsupport::SilentDisplay silent;
        ASSERT_TRUE(silent.isListening());
        EXPECT_EQ(platform::probeDisplayServer(silent.getName().c_str(), 300), DisplayServerAnswer::silent);
        // The connection was made and the answer awaited: the server was
        // asked, not passed by.
        EXPECT_TRUE(silent.waitForConnection(0));
    }
    {
        // The end of the connection is an answer: the X library fails at
        // once there too.
        StandInServer closing(number, Place::socketFile, Manner::closesAtOnce);
        ASSERT_TRUE(closing.isListening());
        EXPECT_EQ(platform::probeDisplayServer(name.c_str(), 5000), DisplayServerAnswer::answered);
    }
    EXPECT_EQ(platform::probeDisplayServer(name.c_str(), 5000), DisplayServerAnswer::unreachable);
    EXPECT_EQ(platform::probeDisplayServer("", 5000), DisplayServerAnswer::unreachable);
    EXPECT_EQ(platform::probeDisplayServer(nullptr, 5000), DisplayServerAnswer::unreachable);
}

// A server that takes no more connections (a frozen one whose queue of
// waiting connections is full) makes a local connection fail for now
// rather than wait: it is asked again until the time is up.
TEST(DisplayServerProbe, AServerWhoseQueueIsFullIsSilent)
{
    ReservedDisplayNumber number;
    ASSERT_TRUE(number.isReserved());
    ::mkdir("/tmp/.X11-unix", 01777);
    const auto path = number.getSocketPath();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 0), 0);
    std::vector<int> waiting;
    bool full = false;
    while (!full && waiting.size() < 64)
    {
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        full = ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == EAGAIN;
        waiting.push_back(client);
    }
    ASSERT_TRUE(full) << "the queue never filled";

    EXPECT_EQ(platform::probeDisplayServer(number.getName().c_str(), 300), DisplayServerAnswer::silent);

    for (const int client : waiting)
        ::close(client);
    ::close(server);
    ::unlink(path.c_str());
}
} // namespace
