#include "platform/DisplayServerProbe.h"

#include <X11/X.h>
#include <X11/Xauth.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{
namespace
{
using Clock = std::chrono::steady_clock;

// The TCP port of display 0; display n listens at this + n.
constexpr int firstDisplayPort = 6000;

// A connection that is not made within the time counts as a server that
// does not answer (a full backlog, a host that drops the attempt).
enum class Connection
{
    made,
    refused,
    timedOut
};

class Socket
{
public:
    Socket() = default;
    explicit Socket(int domain) : fd(::socket(domain, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Socket(Socket&& other) noexcept : fd(other.fd) { other.fd = -1; }
    Socket& operator=(Socket&& other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd = -1;
};

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for events on fd until the deadline; false when it passed first.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;)
    {
        pollfd ready { fd, events, 0 };
        const int result = ::poll(&ready, 1, millisecondsUntil(deadline));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

// A local socket takes a connection at once or refuses it (why, in
// error); one whose server takes no more for now (EAGAIN) is asked again
// until the deadline.
Connection connectLocal(Socket& socket, const sockaddr_un& address, socklen_t length, Clock::time_point deadline,
                        int& error)
{
    for (;;)
    {
        socket = Socket(AF_UNIX);
        error = errno;
        if (socket.fd < 0)
            return Connection::refused;
        if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), length) == 0)
            return Connection::made;
        error = errno;
        if (error != EAGAIN && error != EINTR)
            return Connection::refused;
        if (millisecondsUntil(deadline) == 0)
            return Connection::timedOut;
        ::poll(nullptr, 0, std::min(20, millisecondsUntil(deadline)));
    }
}

Connection connectInternet(Socket& socket, const addrinfo& address, Clock::time_point deadline)
{
    socket = Socket(address.ai_family);
    if (socket.fd < 0)
        return Connection::refused;
    if (::connect(socket.fd, address.ai_addr, address.ai_addrlen) == 0)
        return Connection::made;
    if (errno != EINPROGRESS && errno != EINTR)
        return Connection::refused;
    if (!waitFor(socket.fd, POLLOUT, deadline))
        return Connection::timedOut;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
        return Connection::refused;
    return Connection::made;
}

// TCP, as the X library does it: protocol "tcp", "inet" or "inet6" or none;
// no host means this machine; an address in brackets is IPv6. Each address
// the name has is tried in turn.
Connection connectTcp(Socket& socket, std::string host, const std::string* protocol, int displayNumber,
                      Clock::time_point deadline)
{
    if (protocol != nullptr && *protocol != "tcp" && *protocol != "inet" && *protocol != "inet6")
        return Connection::refused;
    if (host.empty())
        host = "localhost";
    addrinfo hints {};
    hints.ai_flags = AI_NUMERICSERV;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    {
        host = host.substr(1, host.size() - 2);
        hints.ai_flags |= AI_NUMERICHOST;
        hints.ai_family = AF_INET6;
    }
    // The port wraps round as the library's 16-bit sum does.
    const auto port = std::to_string(static_cast<unsigned short>(firstDisplayPort + displayNumber));
    addrinfo* addresses = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &addresses) != 0)
        return Connection::refused;
    auto outcome = Connection::refused;
    for (const auto* address = addresses; address != nullptr && outcome == Connection::refused;
         address = address->ai_next)
        outcome = connectInternet(socket, *address, deadline);
    ::freeaddrinfo(addresses);
    return outcome;
}

// The X library's order: TCP for a host other than "unix" unless the
// protocol is "unix"; otherwise the abstract local socket, then the socket
// file, and without protocol and host TCP to this machine last.
Connection connectToDisplay(Socket& socket, const std::string& host, const std::string* protocol, int displayNumber,
                            Clock::time_point deadline)
{
    const bool unixProtocol = protocol != nullptr && *protocol == "unix";
    if (!unixProtocol && !host.empty() && host != "unix")
        return connectTcp(socket, host, protocol, displayNumber, deadline);
    if (protocol != nullptr && !unixProtocol)
        return Connection::refused;

    const auto path = "/tmp/.X11-unix/X" + std::to_string(displayNumber);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    const auto abstractLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    int error = 0;
    auto outcome = connectLocal(socket, address, abstractLength, deadline, error);
    if (outcome != Connection::refused || (error != ENOENT && error != ECONNREFUSED))
        return outcome;

    address.sun_path[0] = '\0';
    std::memcpy(address.sun_path, path.data(), path.size());
    outcome = connectLocal(socket, address, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size()),
                           deadline, error);
    if (outcome == Connection::refused && protocol == nullptr && host.empty())
        return connectTcp(socket, host, protocol, displayNumber, deadline);
    return outcome;
}

// The MIT-MAGIC-COOKIE-1 entry of the authority file for the server at the
// other end of fd, looked up as the X library looks it up: by this machine's
// name for a local or loopback connection, by the server's address
// otherwise. Null when there is none.
Xauth* findAuthority(int fd, int displayNumber)
{
    sockaddr_storage peer {};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
        return nullptr;
    unsigned short family = FamilyLocal;
    const char* address = nullptr;
    std::size_t addressLength = 0;
    in_addr mapped {};
    if (peer.ss_family == AF_INET6)
    {
        const auto& ip6 = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&ip6))
        {
            std::memcpy(&mapped, ip6.s6_addr + 12, sizeof mapped);
            if (mapped.s_addr != htonl(INADDR_LOOPBACK))
                family = FamilyInternet;
            address = reinterpret_cast<const char*>(ip6.s6_addr + 12);
            addressLength = sizeof mapped;
        }
        else
        {
            if (!IN6_IS_ADDR_LOOPBACK(&ip6))
                family = FamilyInternet6;
            address = reinterpret_cast<const char*>(ip6.s6_addr);
            addressLength = sizeof ip6;
        }
    }
    else if (peer.ss_family == AF_INET)
    {
        const auto& ip4 = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
        if (ip4.s_addr != htonl(INADDR_LOOPBACK))
            family = FamilyInternet;
        address = reinterpret_cast<const char*>(&ip4);
        addressLength = sizeof ip4;
    }
    else if (peer.ss_family != AF_UNIX)
    {
        return nullptr;
    }

    char hostName[256] = {};
    if (family == FamilyLocal)
    {
        if (::gethostname(hostName, sizeof hostName - 1) != 0)
            return nullptr;
        address = hostName;
        addressLength = std::strlen(hostName);
    }
    const auto number = std::to_string(displayNumber);
    static char cookieName[] = "MIT-MAGIC-COOKIE-1";
    char* types[] = { cookieName };
    const int typeLengths[] = { static_cast<int>(sizeof cookieName - 1) };
    return XauGetBestAuthByAddr(family, static_cast<unsigned short>(addressLength), address,
                                static_cast<unsigned short>(number.size()), number.c_str(), 1, types, typeLengths);
}

void appendPadded(std::string& request, const char* bytes, std::size_t length)
{
    request.append(bytes, length);
    request.append((4 - length % 4) % 4, '\0');
}

void appendCard16(std::string& request, std::size_t value)
{
    const auto card = static_cast<std::uint16_t>(value);
    request.append(reinterpret_cast<const char*>(&card), sizeof card);
}

// The connection set-up request, in this machine's byte order.
std::string setupRequest(const Xauth* authority)
{
    const std::uint16_t one = 1;
    const bool littleEndian = *reinterpret_cast<const unsigned char*>(&one) == 1;
    std::string request(1, littleEndian ? 'l' : 'B');
    request += '\0';
    appendCard16(request, X_PROTOCOL);
    appendCard16(request, X_PROTOCOL_REVISION);
    appendCard16(request, authority != nullptr ? authority->name_length : 0);
    appendCard16(request, authority != nullptr ? authority->data_length : 0);
    appendCard16(request, 0);
    if (authority != nullptr)
    {
        appendPadded(request, authority->name, authority->name_length);
        appendPadded(request, authority->data, authority->data_length);
    }
    return request;
}

bool sendAll(int fd, const std::string& bytes, Clock::time_point deadline)
{
    std::size_t sent = 0;
    while (sent < bytes.size())
    {
        const auto written = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written > 0)
            sent += static_cast<std::size_t>(written);
        else if (written < 0 && errno != EAGAIN && errno != EINTR)
            return true; // the server closed the connection: that is an answer too
        else if (!waitFor(fd, POLLOUT, deadline))
            return false;
    }
    return true;
}
} // namespace

DisplayServerAnswer probeDisplayServer(const char* displayName, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char* host = nullptr;
    int displayNumber = 0;
    if (displayName == nullptr || *displayName == '\0'
        || xcb_parse_display(displayName, &host, &displayNumber, nullptr) == 0)
        return DisplayServerAnswer::unreachable;
    const std::string hostName(host);
    std::free(host);
    // The library reads what comes before the last slash as the protocol.
    const std::string name(displayName);
    const auto slash = name.rfind('/');
    const std::string protocol = slash == std::string::npos ? std::string() : name.substr(0, slash);

    Socket socket;
    const auto connection = connectToDisplay(socket, hostName, slash == std::string::npos ? nullptr : &protocol,
                                             displayNumber, deadline);
    if (connection == Connection::refused)
        return DisplayServerAnswer::unreachable;
    if (connection == Connection::timedOut)
        return DisplayServerAnswer::silent;

    auto* authority = findAuthority(socket.fd, displayNumber);
    const auto request = setupRequest(authority);
    if (authority != nullptr)
        XauDisposeAuth(authority);
    // Any byte, the end of the connection or an error on it is an answer.
    return sendAll(socket.fd, request, deadline) && waitFor(socket.fd, POLLIN, deadline)
               ? DisplayServerAnswer::answered
               : DisplayServerAnswer::silent;
}
} // namespace platform
