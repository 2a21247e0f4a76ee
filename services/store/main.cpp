// farm-store: the local app store the game buys its gems and the ad-free
// product from. Receipts are signed with an Ed25519 key; the game holds only
// the public key (setting services.store.publicKey).
//
//   farm-store --port 0 --port-file PORT [--data store.json] [--key KEY.pem] [--catalog FILE]
#include <iostream>

#include <CLI/CLI.hpp>

#include "services/store/StoreService.h"

int main(int argc, char** argv) {
    CLI::App cli{"farm-store: the game's app store, on this machine only"};
    farmstore::Options o;
    o.catalogFile = FARM_STORE_CATALOG;
    o.keyFile = FARM_STORE_DEV_KEY;
    int port = 5004;
    std::string portFile;
    cli.add_option("--port", port, "the loopback port; 0 takes a free one")->check(CLI::Range(0, 65535));
    cli.add_option("--port-file", portFile, "write the port here once listening");
    cli.add_option("--data", o.dataFile, "keep the purchases in this file (memory only without)");
    cli.add_option("--key", o.keyFile, "the Ed25519 private key (PEM) receipts are signed with");
    cli.add_option("--catalog", o.catalogFile, "the product catalogue");
    CLI11_PARSE(cli, argc, argv);
    standin::PrepareProcess();
    farmstore::StoreService service(o);
    std::string why;
    if (!service.Load(why)) {
        std::cerr << "farm-store: " << why << "\n";
        return 1;
    }
    standin::LoopbackServer server([&service](const standin::Request& r) { return service.Handle(r); });
    return standin::Serve(server, "farm-store", port, portFile);
}
