/*
 * Puts generated content on disk below one root and remembers how that went. JSON, PNG and copied
 * files are first turned into bytes in memory and go through the same write, while meshes save
 * themselves; both routes create the parent folder first. Failures do not stop the caller: they
 * end up in one shared error that has to be checked after the last write. The file count rises
 * only for writes that reported no error.
 */
#include "content/AssetWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace pl::content {

// Works in double so the result prints short: 0.1f is really 0.100000001..., scales to
// 1000.00001..., rounds to 1000 and comes back as 0.1.
double Round4(float value) {
    const double r = std::round(double(value) * 1e4) / 1e4;
    // -0.00003 scales to -0.3 and rounds to -0.0, which compares equal to 0 and is replaced.
    return r == 0 ? 0.0 : r;  // no "-0.0"
}

// Returns the path even when the folder could not be made. The write that follows then fails too,
// but its message is dropped in favour of this one.
std::filesystem::path AssetWriter::Prepare(const std::string& relative) {
    const std::filesystem::path path = root_ / relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) Fail("cannot create " + path.parent_path().string() + ": " + ec.message());
    return path;
}

void AssetWriter::Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
}

void AssetWriter::Bytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const auto path = Prepare(relative);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream in a failed state and turns the write into a no-op, so one
    // check covers both.
    if (!out) return Fail("cannot write " + path.string());
    ++files_;
}

namespace {
// Like dump(2), but an array of plain values stays on one line: a hull point or a colour
// reads as "[0.1, 0.2, 0.3]" instead of five lines.
void Format(const nlohmann::ordered_json& j, int depth, std::string& out) {
    // `pad` indents the children, `close` the closing bracket one level further out.
    const std::string pad(size_t(depth + 1) * 2, ' '), close(size_t(depth) * 2, ' ');
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            // Dumping the key as a JSON string adds the quotes and escapes.
            out += pad + nlohmann::ordered_json(it.key()).dump() + ": ";
            Format(it.value(), depth + 1, out);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += close + "}";
    } else if (j.is_array() && !j.empty()) {
        // One nested array or object, even an empty one, puts every element on its own line.
        const bool flat = std::all_of(j.begin(), j.end(), [](const auto& e) { return e.is_primitive(); });
        out += flat ? "[" : "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            if (!flat) out += pad;
            Format(j[i], depth + 1, out);
            if (i + 1 < j.size()) out += flat ? ", " : ",\n";
        }
        out += flat ? "]" : "\n" + close + "]";
    } else {
        // Plain values land here, and so do empty containers, which print as {} or [].
        out += j.dump();
    }
}
}  // namespace

void AssetWriter::Json(const std::string& relative, const nlohmann::ordered_json& json) {
    std::string text;
    Format(json, 0, text);
    text += "\n";
    Bytes(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

void AssetWriter::MeshFile(const std::string& relative, const Mesh& mesh) {
    const auto path = Prepare(relative);
    std::string error;
    if (!mesh.Save(path.string(), &error)) return Fail(error);
    ++files_;
}

void AssetWriter::Png(const std::string& relative, const Image& image) { Bytes(relative, image.EncodePng()); }

void AssetWriter::Copy(const std::string& relative, const std::filesystem::path& source) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return Fail("cannot read " + source.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bytes(relative, bytes);
}

void AssetWriter::Clear(const std::string& relative) {
    std::error_code ec;
    // Removing a folder that does not exist is not an error, so a first run into an empty root
    // passes.
    std::filesystem::remove_all(root_ / relative, ec);
    if (ec) Fail("cannot clear " + (root_ / relative).string() + ": " + ec.message());
}

}  // namespace pl::content
