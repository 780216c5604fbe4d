/*
 * The constructor makes the authority first, because its certificate and key are needed to sign
 * the server's, and then writes three PEM files into the folder. Keys and certificates are owned
 * by smart pointers and freed when the constructor ends. The authority's private key is not
 * written out, so nothing more can be signed by it later. OpenSSL failures become exceptions
 * through `require`.
 */
#include "Support/TestCertificates.hpp"

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace td::testing {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const noexcept { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const noexcept { X509_free(certificate); }
};
struct FileClose {
    void operator()(BIO* file) const noexcept { BIO_free_all(file); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

void require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificates: ") + what);
    }
}

Key newKey() {
    Key key(EVP_EC_gen("P-256"));
    require(key != nullptr, "key generation");
    return key;
}

// The context tells OpenSSL which certificates to derive values from: "hash" comes from the
// subject's public key, "keyid:always" from the issuer's key identifier. The public key must
// therefore be set before this is called.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension is freed here in either case, before `require`
    // can throw.
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    require(added, "adding an extension");
}

/// A certificate for `key` named `commonName`, valid from an hour ago for a day; self-signed when
/// there is no issuer.
Certificate newCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
                           EVP_PKEY* issuerKey) {
    Certificate certificate(X509_new());
    require(certificate != nullptr, "certificate");
    X509* const cert = certificate.get();
    // The field counts from zero: 2 means X.509 version 3, which extensions need.
    require(X509_set_version(cert, 2) == 1, "version");
    require(ASN1_INTEGER_set(X509_get_serialNumber(cert), serial) == 1, "serial");
    // Both offsets are seconds from now, so the certificate ends 24 hours after its creation.
    require(X509_gmtime_adj(X509_getm_notBefore(cert), -3600) != nullptr, "start");
    require(X509_gmtime_adj(X509_getm_notAfter(cert), 86400) != nullptr, "end");
    require(X509_set_pubkey(cert, key) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(cert);
    require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0) == 1,
            "name");
    // Without an issuer the certificate names itself, which works because its subject name is
    // already filled in.
    X509* const signer = issuer != nullptr ? issuer : cert;
    require(X509_set_issuer_name(cert, X509_get_subject_name(signer)) == 1, "issuer");
    if (issuer == nullptr) {
        addExtension(cert, cert, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign");
        // The server certificate's "keyid:always" fails if the issuer lacks this identifier.
        addExtension(cert, cert, NID_subject_key_identifier, "hash");
    } else {
        addExtension(cert, issuer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert, issuer, NID_ext_key_usage, "serverAuth");
        // Clients match the host against these names rather than the common name, so an address
        // missing here is refused.
        addExtension(cert, issuer, NID_subject_alt_name, "IP:127.0.0.1,IP:127.0.0.2,DNS:localhost");
        addExtension(cert, issuer, NID_authority_key_identifier, "keyid:always");
    }
    // Signing comes last because the signature covers everything set above. X509_sign returns the
    // signature's length, hence the test for more than 0.
    require(X509_sign(cert, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return certificate;
}

void writeCertificate(const std::string& path, X509* certificate) {
    const std::unique_ptr<BIO, FileClose> file(BIO_new_file(path.c_str(), "w"));
    require(file && PEM_write_bio_X509(file.get(), certificate) == 1, "writing a certificate");
}

void writeKey(const std::string& path, EVP_PKEY* key) {
    const std::unique_ptr<BIO, FileClose> file(BIO_new_file(path.c_str(), "w"));
    // No cipher and no passphrase: the key is stored unencrypted, so a server can load it without
    // a prompt.
    require(file && PEM_write_bio_PrivateKey(file.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
            "writing a key");
}

} // namespace

TestCertificates::TestCertificates() {
    const Key authorityKey = newKey();
    const Certificate authority =
        newCertificate(authorityKey.get(), "Tandrel Test Authority", 1, nullptr, nullptr);
    const Key serverKey = newKey();
    const Certificate server =
        newCertificate(serverKey.get(), "127.0.0.1", 2, authority.get(), authorityKey.get());
    writeCertificate(authorityFile(), authority.get());
    writeCertificate(certificateFile(), server.get());
    writeKey(keyFile(), serverKey.get());
}

} // namespace td::testing
