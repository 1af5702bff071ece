// Entry of the web server kanonweb: the frame of signals and memory, the command line, then the
// server on its address until SIGINT or SIGTERM ends it.
#include "server.h"
#include "weboptionen.h"
#include "werkstatt.h"

#include "laufzeit.h"

#include <httplib.h>

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <iostream>
#include <thread>

namespace {

// Blocks SIGINT and SIGTERM in every thread that follows; one thread waits for them and stops
// the server, so that requests end in order and their temporary folders go.
sigset_t endsignale_sperren()
{
    sigset_t signale;
    sigemptyset(&signale);
    sigaddset(&signale, SIGINT);
    sigaddset(&signale, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signale, nullptr);
    return signale;
}

} // namespace

int main(int argc, char** argv)
{
    laufzeit_einrichten();
    kanonweb::web_optionen opt;
    switch (kanonweb::optionen_lesen(argc, argv, opt, std::cout, std::cerr)) {
    case kanonweb::aufrufende::fertig:
        return 0;
    case kanonweb::aufrufende::fehler:
        return 2;
    case kanonweb::aufrufende::laufen:
        break;
    }
    const sigset_t signale = endsignale_sperren();
    kanonweb::werkstatt_vorgaben vorgaben;
    vorgaben.hoechstens_knoten = opt.hoechstens_knoten;
    vorgaben.plaetze = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    kanonweb::werkstatt werk(vorgaben);
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // Without SO_REUSEPORT (httplib's default sets it): a port in use is an error, not shared.
    server.set_socket_options([](socket_t fd) {
        const int ja = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja);
    });
    kanonweb::wege_einrichten(server, werk);
    const int port = opt.port == 0                                ? server.bind_to_any_port(opt.adresse)
                     : server.bind_to_port(opt.adresse, opt.port) ? opt.port
                                                                  : -1;
    if (port < 0) {
        std::cerr << "kanonweb: Die Adresse " << opt.adresse << ":" << opt.port
                  << " laesst sich nicht belegen (belegt oder nicht vorhanden)." << std::endl;
        return 1;
    }
    std::thread waechter([&server, signale] {
        int signal = 0;
        sigwait(&signale, &signal);
        server.stop();
    });
    std::cout << "Kanon im Browser: " << kanonweb::seitenadresse(opt.adresse, port) << std::endl;
    const bool gelaufen = server.listen_after_bind();
    if (!gelaufen) {
        pthread_kill(waechter.native_handle(), SIGTERM);
    }
    waechter.join();
    return gelaufen ? 0 : 1;
}
