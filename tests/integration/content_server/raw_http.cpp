#include "raw_http.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace brindle::content_server::testing {

RawSocket::RawSocket(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval limit{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawSocket::~RawSocket() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawSocket::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string RawSocket::readToEnd() {
    std::string received;
    char buffer[16384];
    while (true) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        closedByServer_ = n == 0;
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return received;
}

std::vector<RawAnswer> parseAnswers(const std::string& stream) {
    std::vector<RawAnswer> answers;
    std::size_t at = 0;
    while (at < stream.size()) {
        const std::size_t headEnd = stream.find("\r\n\r\n", at);
        if (headEnd == std::string::npos || stream.compare(at, 5, "HTTP/") != 0) break;
        RawAnswer answer;
        const std::size_t space = stream.find(' ', at);
        answer.status = std::atoi(stream.c_str() + space + 1);
        std::size_t line = stream.find("\r\n", at) + 2;
        while (line < headEnd) {
            const std::size_t lineEnd = stream.find("\r\n", line);
            const std::size_t colon = stream.find(':', line);
            if (colon < lineEnd) {
                std::string name = stream.substr(line, colon - line);
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                std::size_t valueAt = colon + 1;
                while (valueAt < lineEnd && stream[valueAt] == ' ') ++valueAt;
                answer.headers[name] = stream.substr(valueAt, lineEnd - valueAt);
            }
            line = lineEnd + 2;
        }
        const auto length = answer.headers.find("content-length");
        const std::size_t bodySize = length == answer.headers.end() ? 0 : std::stoul(length->second);
        answer.body = stream.substr(headEnd + 4, bodySize);
        at = headEnd + 4 + bodySize;
        answers.push_back(std::move(answer));
    }
    return answers;
}

std::vector<RawAnswer> exchange(int port, const std::string& request) {
    RawSocket socket(port);
    if (!socket.connected() || !socket.send(request)) return {};
    return parseAnswers(socket.readToEnd());
}

}  // namespace brindle::content_server::testing
