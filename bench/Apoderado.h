/*
 * The constructor opens the listening socket and the wake-up pipe and starts the thread; from then
 * on corre does the work in one ppoll loop, accepting clients, pairing each with its own server
 * connection and moving bytes both ways. The list of pairs belongs to that thread alone while it
 * runs, so it has no lock, and the destructor touches it only after the join. The two threads
 * share just the atomic counter and the stop flag. A caller checks puerto before connecting.
 */
#pragma once
// A forwarding TCP proxy on the loopback, on a thread of its own, that holds every
// burst a client sends for a set delay before passing it on (the server a network
// away) and counts the round trips: the bursts a client starts after the server's
// last answer. The server's answers pass at once.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <list>
#include <string>
#include <thread>
#include <vector>

namespace medida
{

class Apoderado
{
public:
    using Reloj = std::chrono::steady_clock;

    // Any failed step returns early with m_puerto still 0 and no thread; the object is complete
    // all the same, so the destructor closes whatever descriptors were opened.
    Apoderado(int puertoServidor, std::chrono::microseconds retardo)
        : m_destino(puertoServidor)
        , m_retardo(retardo)
    {
        m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
        const int uno = 1;
        ::setsockopt(m_escucha, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
        // Port 0 asks the system for a free port; getsockname then overwrites this address with
        // the one given.
        sockaddr_in a = direccion(0);
        socklen_t largo = sizeof a;
        if (m_escucha < 0 || ::bind(m_escucha, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
            || ::listen(m_escucha, 64) != 0 || ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&a), &largo) != 0
            || ::pipe(m_aviso) != 0)
            return;
        m_puerto = ntohs(a.sin_port);
        m_hilo = std::thread([this] { corre(); });
    }
    ~Apoderado()
    {
        if (m_hilo.joinable()) {
            const char c = 0;
            // The flag alone would not end a ppoll that waits without limit; the byte in the pipe
            // wakes it.
            m_parar = true;
            [[maybe_unused]] const ssize_t n = ::write(m_aviso[1], &c, 1);
            m_hilo.join();
        }
        for (const Tramo& t : m_tramos) {
            ::close(t.cliente);
            ::close(t.servidor);
        }
        for (int fd : { m_escucha, m_aviso[0], m_aviso[1] })
            if (fd >= 0)
                ::close(fd);
    }
    Apoderado(const Apoderado&) = delete;
    Apoderado& operator=(const Apoderado&) = delete;

    // The port clients connect to; 0 when the proxy could not start.
    int puerto() const { return m_puerto; }
    // Atomic, so a benchmark can read it before and after a step while the thread keeps counting.
    long idas() const { return m_idas.load(); }

private:
    struct Tramo {
        int cliente = -1;
        int servidor = -1;
        std::string pendiente; // the client's burst, held until suelta
        // Set by the first bytes of a burst only; later bytes of the same burst share it.
        Reloj::time_point suelta;
        bool contesto = true; // the server spoke last: the client's next bytes start a round trip
    };

    static sockaddr_in direccion(int puerto)
    {
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(puerto));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error result instead of a SIGPIPE that would end the process.
    static bool escribe(int fd, const char* p, size_t n)
    {
        while (n > 0) {
            const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
            if (w <= 0)
                return false;
            p += w;
            n -= size_t(w);
        }
        return true;
    }
    void acepta()
    {
        const int c = ::accept(m_escucha, nullptr, nullptr);
        if (c < 0)
            return;
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in a = direccion(m_destino);
        if (s < 0 || ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
            ::close(c);
            if (s >= 0)
                ::close(s);
            return;
        }
        // Without this the kernel could hold small segments back and add its own wait to the delay
        // being simulated.
        const int uno = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
        m_tramos.push_back(Tramo { c, s, {}, {}, true });
    }
    void corre()
    {
        char buf[65536];
        while (!m_parar) {
            // Wait for data, or for the first held burst to be due.
            long long espera = -1; // microseconds
            const Reloj::time_point ahora = Reloj::now();
            for (const Tramo& t : m_tramos)
                if (!t.pendiente.empty()) {
                    // An overdue burst must give 0: a negative value would read as no limit and
                    // leave the burst waiting.
                    const long long falta = std::max<long long>(
                        0, std::chrono::duration_cast<std::chrono::microseconds>(t.suelta - ahora).count());
                    espera = espera < 0 ? falta : std::min(espera, falta);
                }
            // The listener is entry 0 and the pipe entry 1; each pair then takes two entries,
            // client first, in list order.
            std::vector<pollfd> fds { { m_escucha, POLLIN, 0 }, { m_aviso[0], POLLIN, 0 } };
            for (const Tramo& t : m_tramos) {
                fds.push_back({ t.cliente, POLLIN, 0 });
                fds.push_back({ t.servidor, POLLIN, 0 });
            }
            // For example, 1500000 microseconds become 1 s and 500000000 ns. With no burst held
            // the value is not used.
            const timespec plazo { time_t(espera / 1000000), long(espera % 1000000) * 1000 };
            if (::ppoll(fds.data(), fds.size(), espera < 0 ? nullptr : &plazo, nullptr) < 0)
                continue;
            if (fds[1].revents)
                break;
            // This index walks in step with the list, also past an erased pair, whose two entries
            // still stand in fds.
            size_t i = 2;
            for (auto it = m_tramos.begin(); it != m_tramos.end(); i += 2) {
                Tramo& t = *it;
                bool cerrar = false;
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t n = ::recv(t.cliente, buf, sizeof buf, 0);
                    if (n <= 0) {
                        cerrar = true;
                    } else {
                        // With a delay of 5 ms, pieces arriving at 0, 1 and 2 ms count as one trip
                        // and leave together at 5 ms. Bytes that come after that but before an
                        // answer find suelta already past and go on at once, uncounted.
                        if (t.contesto) {
                            ++m_idas;
                            t.contesto = false;
                            t.suelta = Reloj::now() + m_retardo;
                        }
                        t.pendiente.append(buf, size_t(n));
                    }
                }
                if (!cerrar && (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) {
                    const ssize_t n = ::recv(t.servidor, buf, sizeof buf, 0);
                    if (n <= 0 || !escribe(t.cliente, buf, size_t(n)))
                        cerrar = true;
                    else
                        t.contesto = true;
                }
                if (!cerrar && !t.pendiente.empty() && Reloj::now() >= t.suelta) {
                    cerrar = !escribe(t.servidor, t.pendiente.data(), t.pendiente.size());
                    t.pendiente.clear();
                }
                if (cerrar) {
                    ::close(t.cliente);
                    ::close(t.servidor);
                    it = m_tramos.erase(it);
                } else {
                    ++it;
                }
            }
            // Accepted after the walk, because a new pair has no entries in this pass's fds.
            if (fds[0].revents & POLLIN)
                acepta();
        }
    }

    int m_destino;
    std::chrono::microseconds m_retardo;
    int m_escucha = -1;
    int m_aviso[2] = { -1, -1 };
    int m_puerto = 0;
    std::atomic<long> m_idas { 0 };
    std::atomic<bool> m_parar { false };
    std::list<Tramo> m_tramos;
    std::thread m_hilo;
};

} // namespace medida
