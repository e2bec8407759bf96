// Build-time tool: turns the web build (frontend/dist) into the program's asset table.
//
//   pack_assets <dist folder> <blob out> <table source out>
//
// Every file is compressed as one Brotli stream; files with identical contents share one stored
// copy. The table source lists the keys ("/index.html", "/assets/...") in sorted order with the
// offset and size of their data inside the blob, which the program links in with .incbin, and the
// CSP hashes of the page's inline scripts.
#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    if (!in && !in.eof())
        throw std::runtime_error("cannot read " + path.string());
    return out.str();
}

std::string compress(const std::string& data) {
    size_t size = BrotliEncoderMaxCompressedSize(data.size());
    if (size == 0)
        size = data.size() + 1024;
    std::string out(size, '\0');
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                               data.size(), reinterpret_cast<const uint8_t*>(data.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        throw std::runtime_error("brotli compression failed");
    out.resize(size);
    return out;
}

// A C++ string literal that holds any bytes: octal escapes never run into the next character.
std::string cpp_literal(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '.' || c == '-' || c == '_') {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

// The bodies of the page's inline classic scripts (those without a src attribute).
std::vector<std::string> inline_scripts(const std::string& html) {
    std::vector<std::string> found;
    size_t pos = 0;
    for (;;) {
        const size_t open = html.find("<script", pos);
        if (open == std::string::npos)
            break;
        const size_t tag_end = html.find('>', open);
        if (tag_end == std::string::npos)
            break;
        const size_t close = html.find("</script>", tag_end);
        if (close == std::string::npos)
            break;
        const std::string tag = html.substr(open, tag_end - open);
        if (tag.find(" src=") == std::string::npos && tag.find("module") == std::string::npos)
            found.push_back(html.substr(tag_end + 1, close - tag_end - 1));
        pos = close + 9;
    }
    return found;
}

std::string csp_hash(const std::string& script) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(script.data()),
                       script.size());
    char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return std::string("'sha256-") + b64 + "'";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: pack_assets <dist> <blob out> <table source out>\n";
        return 2;
    }
    try {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium failed to initialise");
        const fs::path dist = argv[1];
        struct Entry {
            std::string key;
            size_t offset;
            size_t size;
        };
        std::vector<Entry> entries;
        std::map<std::string, std::pair<size_t, size_t>> stored;  // contents -> data
        std::string blob;
        std::vector<std::string> hashes;
        if (fs::is_directory(dist)) {
            std::vector<fs::path> files;
            for (const auto& item : fs::recursive_directory_iterator(dist)) {
                if (item.is_regular_file())
                    files.push_back(item.path());
            }
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) {
                const std::string key = "/" + fs::relative(file, dist).generic_string();
                const std::string data = read_all(file);
                auto it = stored.find(data);
                if (it == stored.end()) {
                    const std::string packed = compress(data);
                    it = stored.emplace(data, std::make_pair(blob.size(), packed.size())).first;
                    blob += packed;
                }
                entries.push_back({key, it->second.first, it->second.second});
                if (key == "/index.html") {
                    for (const std::string& script : inline_scripts(data))
                        hashes.push_back(csp_hash(script));
                }
            }
        }
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key; });
        // .incbin of an empty file is fine, but keep one byte so the symbols differ.
        blob.push_back('\0');

        std::ofstream(argv[2], std::ios::binary) << blob;

        std::ostringstream src;
        // The path goes into an assembler string inside a C string; keep it plain.
        const std::string blob_path = fs::absolute(argv[2]).string();
        if (blob_path.find_first_of("\"\\\n") != std::string::npos)
            throw std::runtime_error("the build folder path must not hold quotes or backslashes");
        src << "// Generated by pack_assets from the web build. Do not edit.\n"
            << "#include \"platform/gui/asset_table.hpp\"\n\n"
            << "#include <array>\n\n"
            << "__asm__(\".section .rodata\\n\"\n"
            << "        \".balign 16\\n\"\n"
            << "        \".globl vd_embedded_asset_blob\\n\"\n"
            << "        \"vd_embedded_asset_blob:\\n\"\n"
            << "        \".incbin \\\"" << blob_path << "\\\"\\n\"\n"
            << "        \".previous\\n\");\n\n"
            << "extern \"C\" const unsigned char vd_embedded_asset_blob[];\n\n"
            << "namespace vd {\nnamespace {\n\n"
            << "constexpr std::array<EmbeddedAsset, " << entries.size() << "> kAssets{{\n";
        for (const Entry& e : entries)
            src << "    {" << cpp_literal(e.key) << ", " << e.offset << "u, " << e.size << "u},\n";
        src << "}};\n\n"
            << "constexpr std::array<std::string_view, " << hashes.size() << "> kHashes{{\n";
        for (const std::string& h : hashes)
            src << "    " << cpp_literal(h) << ",\n";
        src << "}};\n\n}  // namespace\n\n"
            << "std::span<const EmbeddedAsset> embedded_assets() { return kAssets; }\n"
            << "const unsigned char* embedded_asset_blob() { return vd_embedded_asset_blob; }\n"
            << "std::span<const std::string_view> embedded_inline_script_hashes() { return "
               "kHashes; }\n\n"
            << "}  // namespace vd\n";
        std::ofstream(argv[3]) << src.str();
        std::cout << "pack_assets: " << entries.size() << " entries, " << stored.size()
                  << " stored, " << blob.size() - 1 << " bytes\n";
    } catch (const std::exception& error) {
        std::cerr << "pack_assets: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
