// The simulated controller as a program, so the link and the tools can be
// tried by hand without hardware.
//
//   zentrac_sim --tcp ADDR[:PORT] [--axes N] [--state S]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>


#include "sim_controller.h"
#include "sim_machine.h"
#include "sim_store.h"
#include "sim_tcp.h"

namespace {

// The handler and the main loop share only this flag; volatile sig_atomic_t is the type a signal
// handler may portably write.
volatile std::sig_atomic_t g_stop = 0;

void on_signal(int)
{
    g_stop = 1;
}

int usage()
{
    std::fprintf(stderr, "usage: zentrac_sim --tcp ADDR[:PORT] [--axes N] [--state S]\n");
    return 2;
}

// A request as the trace shows it: passwords and the password file stay
// out of it.
std::string shown(const sim::LoggedRequest& r)
{
    const bool secret = r.function == sim::kCommandFunction && r.code >= 1160 && r.code <= 1163;
    // The size test also guards the subtraction below, which would wrap for fewer than 8 bytes. A
    // secret request of 20 bytes shows its first 8 and "(12 bytes not shown)".
    if (!secret || r.raw.size() < 8)
        return sim::hex(r.raw);
    return sim::hex(std::span(r.raw).first(8)) + " (" + std::to_string(r.raw.size() - 8) + " bytes not shown)";
}

} // namespace

int main(int argc, char** argv)
{
    std::string address;
    int axes = 3;
    int state = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--tcp") == 0)
            address = argv[i + 1];
        else if (std::strcmp(argv[i], "--axes") == 0)
            axes = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--state") == 0)
            state = std::atoi(argv[i + 1]);
        else
            return usage();
    }
    // Both numbers must fit a byte, so the uint8_t casts below lose nothing.
    if (address.empty() || axes < 0 || axes > 255 || state < 0 || state > 255)
        return usage();
    std::uint16_t port = 502;
    if (auto colon = address.find(':'); colon != std::string::npos) {
        // The port is read before the resize cuts it off: "host:1502" gives port 1502 and address
        // "host".
        port = static_cast<std::uint16_t>(std::atoi(address.c_str() + colon + 1));
        address.resize(colon);
    }

    // Locals are destroyed in reverse order, so the server, machine and store go before the
    // controller they refer to.
    sim::SimController controller;
    controller.set_axis_count(static_cast<std::uint8_t>(axes));
    controller.set_state(static_cast<std::uint8_t>(state));
    sim::SimStore store(controller);
    sim::SimMachine machine(controller);
    sim::SimTcpServer server(controller, address.c_str(), port);
    if (!server.listening()) {
        std::fprintf(stderr, "cannot listen on %s:%u\n", address.c_str(), port);
        return 1;
    }
    std::printf("listening on %s:%u\n", address.c_str(), server.port());
    // Output to a pipe is normally held back until a buffer fills; the flush lets a waiting script
    // see this line at once.
    std::fflush(stdout);
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    std::size_t shown_requests = 0;
    std::size_t shown_violations = 0;
    while (g_stop == 0) {
        // The signal handler sets its flag but notifies nobody, so the 200 ms limit makes the loop
        // look at it again.
        controller.wait_until([&](const sim::SimController& c) {
            return g_stop != 0 || c.requests().size() != shown_requests ||
                   c.violations().size() != shown_violations;
        }, std::chrono::milliseconds(200));
        auto requests = controller.requests();
        // The counter persists across rounds: with 3 shown and 5 logged, entries 3 and 4 are
        // printed.
        for (; shown_requests < requests.size(); ++shown_requests)
            std::printf("request %s\n", shown(requests[shown_requests]).c_str());
        auto violations = controller.violations();
        for (; shown_violations < violations.size(); ++shown_violations)
            std::printf("violation: %s\n", violations[shown_violations].c_str());
        std::fflush(stdout);
    }
    server.stop();
    return 0;
}
