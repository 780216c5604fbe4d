/*
 * Writes the catalog as CSV, plain text or XML by walking brands, products and bundles in the
 * order the catalog holds them. Each writer collects whole lines and joins them at the end, with a
 * line end after the last one too. Sizes come from a separate table looked up by bundle path, so a
 * bundle may have none. CSV text goes through field and XML values through attribute, which keep
 * names with special characters from breaking the format. The overloads that take an inventory
 * pass on its catalog.
 */
#include "TDCore/Reports/InventoryExport.hpp"

#include "TDCore/Catalog/Inventory.hpp"
#include "TDPlatform/UnicodeText.hpp"

#include <fmt/format.h>
#include <optional>
#include <vector>

namespace td::InventoryExport {
namespace {

std::string architectures(const ArchSet& set) {
    std::string out;
    for (const Arch arch : set.members()) {
        // The space goes in front of each name but the first, so none trails.
        if (!out.empty()) {
            out.push_back(' ');
        }
        out.append(rawValue(arch));
    }
    return out;
}

std::optional<std::int64_t> sizeOf(const BundleRecord& bundle, const SizeTable& sizes) {
    const auto found = sizes.find(bundle.url.path());
    // No entry means the size is unknown, which the writers keep apart from a measured size of 0.
    return found == sizes.end() ? std::nullopt : std::optional(found->second);
}

/// The lines joined with `lineEnd`, and one more after the last (a lone line end when there are none).
std::string joined(const std::vector<std::string>& lines, std::string_view lineEnd) {
    return fmt::format("{}{}", fmt::join(lines, lineEnd), lineEnd);
}

/// The escape of one ASCII scalar in an attribute value; empty when it is written as itself.
std::string_view asciiEscape(char c) {
    switch (c) {
    case '\t':
        // An XML parser turns a literal tab or line break in an attribute value into a space; a
        // character reference keeps it.
        return "&#9;";
    case '\n':
        return "&#10;";
    case '\r':
        return "&#13;";
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return {};
    }
}

} // namespace

std::string field(std::string_view text) {
    // Quotes are added just where a comma, quote or line break calls for them. Inside, each quote
    // is doubled: Comp "A" becomes "Comp ""A""".
    if (text.find_first_of(",\"\n\r") == std::string_view::npos) {
        return std::string(text);
    }
    std::string out = "\"";
    for (const char c : text) {
        out.push_back(c);
        if (c == '"') {
            out.push_back('"');
        }
    }
    out.push_back('"');
    return out;
}

std::string attribute(std::string_view raw) {
    // Bytes that are not UTF-8 would make the document ill-formed: they become U+FFFD.
    const std::string text = text::repairedUTF8(raw);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Escapes are tried first, because tab, line feed and carriage return would otherwise be
        // dropped as control characters below.
        if (const auto escape = asciiEscape(c); !escape.empty()) {
            out.append(escape);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // XML 1.0 does not allow the remaining control characters, even as references, so they
            // are left out. The cast to unsigned matters: where char is signed, bytes of
            // multi-byte characters would be negative and be dropped as well.
            continue;
        } else if (text.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < text.size() &&
                   (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
            // XML forbids these two. Each takes three bytes, so this step and the loop's own
            // increment pass over the whole character.
            i += 2; // U+FFFE and U+FFFF
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string csv(const Catalog& catalog, const SizeTable& sizes, bool includePaths) {
    // The column names must stay in step with the order in which the fields are pushed below.
    std::vector<std::string> lines{includePaths ? "Brand,Product,Format,Version,Path,Architectures,Size,State"
                                                : "Brand,Product,Format,Version,Architectures,Size,State"};
    for (const auto& brand : catalog.brands) {
        for (const auto& product : brand.products) {
            for (const auto& bundle : product.bundles) {
                std::vector<std::string> fields{field(brand.name), field(product.name),
                                                field(rawValue(bundle.format)),
                                                field(bundle.rawVersion.value_or(""))};
                // The path belongs between version and architectures, so it has to be added before
                // the rest.
                if (includePaths) {
                    fields.push_back(field(bundle.url.path()));
                }
                const auto size = sizeOf(bundle, sizes);
                fields.push_back(field(architectures(bundle.architectures)));
                // An unknown size still adds an empty field; leaving it out would shift the state
                // into the size column.
                fields.push_back(size ? std::to_string(*size) : std::string());
                fields.push_back(field(rawValue(bundle.state)));
                lines.push_back(fmt::format("{}", fmt::join(fields, ",")));
            }
        }
    }
    return joined(lines, "\r\n");
}

std::string plainText(const Catalog& catalog) {
    std::vector<std::string> lines;
    for (const auto& brand : catalog.brands) {
        // Puts a blank line between brands but not before the first.
        if (!lines.empty()) {
            lines.emplace_back();
        }
        lines.push_back(brand.name);
        for (const auto& product : brand.products) {
            std::vector<std::string> files;
            for (const auto& bundle : product.bundles) {
                std::string file(rawValue(bundle.format));
                if (bundle.rawVersion) {
                    file.append(" ").append(*bundle.rawVersion);
                }
                // Any state other than active is marked the same way; the CSV and XML exports give
                // the exact state.
                if (bundle.state != BundleState::active) {
                    file.append(" (off)");
                }
                files.push_back(std::move(file));
            }
            lines.push_back(fmt::format("  {} \u2014 {}", product.name, fmt::join(files, ", ")));
        }
    }
    return joined(lines, "\n");
}

std::string xml(const Catalog& catalog, const SizeTable& sizes, bool includePaths) {
    std::vector<std::string> lines{R"(<?xml version="1.0" encoding="UTF-8"?>)", "<plugins>"};
    // Values are escaped here, in one place; the attribute names are fixed words and need no
    // escaping.
    const auto named = [](std::string_view name, std::string_view value) {
        return fmt::format("{}=\"{}\"", name, attribute(value));
    };
    for (const auto& brand : catalog.brands) {
        lines.push_back(fmt::format("  <brand {}>", named("name", brand.name)));
        for (const auto& product : brand.products) {
            lines.push_back(fmt::format("    <product {}>", named("name", product.name)));
            for (const auto& bundle : product.bundles) {
                // Collected in a list so that an absent version, path or size leaves no gap
                // between the others. Unlike in the CSV, a missing value drops its attribute
                // altogether.
                std::vector<std::string> attributes{named("format", rawValue(bundle.format))};
                if (bundle.rawVersion) {
                    attributes.push_back(named("version", *bundle.rawVersion));
                }
                if (includePaths) {
                    attributes.push_back(named("path", bundle.url.path()));
                }
                attributes.push_back(named("architectures", architectures(bundle.architectures)));
                // Tests whether a size is present, not its value, so a size of 0 is still written.
                if (const auto size = sizeOf(bundle, sizes)) {
                    attributes.push_back(named("size", std::to_string(*size)));
                }
                attributes.push_back(named("state", rawValue(bundle.state)));
                lines.push_back(fmt::format("      <file {}/>", fmt::join(attributes, " ")));
            }
            lines.emplace_back("    </product>");
        }
        lines.emplace_back("  </brand>");
    }
    lines.emplace_back("</plugins>");
    return joined(lines, "\n");
}

std::string csv(const Inventory& inventory, const SizeTable& sizes, bool includePaths) {
    // The argument is a catalog, so this picks the overload above and does not call itself.
    return csv(inventory.catalog(), sizes, includePaths);
}

std::string plainText(const Inventory& inventory) {
    return plainText(inventory.catalog());
}

std::string xml(const Inventory& inventory, const SizeTable& sizes, bool includePaths) {
    return xml(inventory.catalog(), sizes, includePaths);
}

} // namespace td::InventoryExport
