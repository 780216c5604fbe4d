#pragma once
// A certificate authority and a server certificate signed by it, made with OpenSSL when the value
// is created and removed with it: for HTTPS servers on loopback that a client trusts through the
// authority's file. The server certificate names 127.0.0.1, 127.0.0.2 and localhost.

#include "Support/TemporaryFolder.hpp"

#include <string>

namespace td::testing {

class TestCertificates {
public:
    TestCertificates();

    /// PEM file of the authority's certificate, to be trusted by the client.
    std::string authorityFile() const { return (folder_ / "authority.pem").path(); }
    /// PEM files of the server's certificate and private key.
    std::string certificateFile() const { return (folder_ / "server.pem").path(); }
    std::string keyFile() const { return (folder_ / "server-key.pem").path(); }

private:
    TemporaryFolder folder_;
};

} // namespace td::testing
