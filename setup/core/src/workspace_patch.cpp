/*
 * Adds a toolbar button to a drawing program's XML workspace by inserting text at computed
 * offsets, so everything outside the insertions keeps its wording. PatchCorelWorkspace reads the
 * file and passes its bytes to PatchWorkspaceBytes, which decodes them, locates three parent
 * elements, inserts the groups that are absent and encodes the result as it was. The file is
 * written only when something was inserted, and a backup is written first. The button and toolbar
 * guids tie the three groups together and also serve to recognise them on a later run.
 */
#include "setup/workspace_patch.h"

#include "setup/install_tree.h"

#include "profile/file_bytes.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace qm::setup {

namespace {

enum class Encoding { Utf8, Utf16Le, Utf16Be };

// Keeps what Encode needs to write the text back in the form it was read, with the byte order mark
// held apart from the text.
struct Decoded {
    QString text;
    Encoding encoding = Encoding::Utf8;
    std::string bom;
};

QStringConverter::Encoding QtEncoding(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16Le:
        return QStringConverter::Utf16LE;
    case Encoding::Utf16Be:
        return QStringConverter::Utf16BE;
    case Encoding::Utf8:
        break;
    }
    return QStringConverter::Utf8;
}

std::optional<Decoded> Decode(std::string_view bytes)
{
    Decoded d;
    const auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    // Byte order marks are tested first; without one, a "<" paired with a zero byte reveals UTF-16
    // and its byte order. Anything else is taken as UTF-8. Input shorter than a prefix simply does
    // not match.
    if (starts("\xEF\xBB\xBF")) {
        d.bom = bytes.substr(0, 3);
    } else if (starts("\xFF\xFE")) {
        d.encoding = Encoding::Utf16Le;
        d.bom = bytes.substr(0, 2);
    } else if (starts("\xFE\xFF")) {
        d.encoding = Encoding::Utf16Be;
        d.bom = bytes.substr(0, 2);
    } else if (starts(std::string_view("<\0", 2))) {
        // The length is given because the literal holds a zero byte, at which a plain C string
        // would end.
        d.encoding = Encoding::Utf16Le;
    } else if (starts(std::string_view("\0<", 2))) {
        d.encoding = Encoding::Utf16Be;
    }
    const std::string_view body = bytes.substr(d.bom.size());
    // Stateless makes an incomplete sequence at the end an error instead of keeping it for a later
    // call, so a truncated file is refused.
    QStringDecoder decoder(QtEncoding(d.encoding), QStringConverter::Flag::Stateless);
    d.text = decoder.decode(QByteArrayView(body.data(), static_cast<qsizetype>(body.size())));
    if (decoder.hasError())
        return std::nullopt;
    return d;
}

std::string Encode(const Decoded& d, const QString& text)
{
    QStringEncoder encoder(QtEncoding(d.encoding), QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    // The encoder is not asked to write a byte order mark, so the original one, possibly empty,
    // goes in front.
    return d.bom + std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// One of the three parents and whether its group is there.
struct Parent {
    const char* name;
    int depth = -1;        // depth of the element; -1 until found
    // Offset just behind the start tag; FindParents compares it with the end offset to spot
    // "<items/>".
    qsizetype afterStart = -1;
    qsizetype endAt = -1;  // where its end tag starts, or where "/>" starts
    bool selfClosing = false;
    bool groupPresent = false;
    // Set at the element's end tag; from then on later elements cannot alter the entry.
    bool done = false;
};

// Builds a bare fragment without an XML declaration, since it lands inside an existing document.
// The guid is the one FindParents looks for directly below items.
QString ItemsGroup()
{
    QString out;
    QXmlStreamWriter w(&out);
    w.writeStartElement("itemData");
    w.writeAttribute("guid", kButtonGuid);
    w.writeAttribute("dynamicCommand", "GlobalMacros.Kelvane.LaserRunning");
    w.writeAttribute("dynamicCategory", "2cc24a3e-fe24-4708-9a74-9c75406eebcd");
    w.writeAttribute("bmpCol", "7");
    w.writeAttribute("bmpRow", "1022");
    w.writeAttribute("userToolTip", "Brantor laser");
    w.writeStartElement("userSmallBitmap");
    // Declares the dt prefix that the next attribute uses.
    w.writeAttribute("xmlns:dt", "urn:schemas-microsoft-com:datatypes");
    w.writeAttribute("dt:dt", "bin.base64");
    w.writeCharacters(QString::fromStdString(ButtonImageText()));
    w.writeEndElement();
    w.writeEndElement();
    return out;
}

QString CommandBarsGroup()
{
    QString out;
    QXmlStreamWriter w(&out);
    w.writeStartElement("commandBarData");
    w.writeAttribute("guid", kToolbarGuid);
    w.writeAttribute("type", "toolbar");
    w.writeAttribute("dockingLocation", "float");
    w.writeAttribute("nonLocalizableName", "Brantor");
    w.writeAttribute("userCaption", "Brantor");
    w.writeAttribute("userCreated", "true");
    w.writeStartElement("container");
    w.writeAttribute("floatWidth", "28");
    w.writeEmptyElement("item");
    // Attributes still go to the empty element just written; the first writeEndElement after it
    // closes container, not item.
    w.writeAttribute("guidRef", kButtonGuid);
    w.writeEndElement();
    w.writeEndElement();
    return out;
}

// The lane wraps the toolbar reference, which is why FindParents looks for commandBar two levels
// below dockBar.
QString DockBarGroup()
{
    QString out;
    QXmlStreamWriter w(&out);
    w.writeStartElement("cmdBarLane");
    w.writeEmptyElement("commandBar");
    w.writeAttribute("guidRef", kToolbarGuid);
    w.writeAttribute("floatX", "200");
    w.writeAttribute("floatY", "200");
    w.writeAttribute("visible", "true");
    w.writeAttribute("dockedOffset", "900");
    w.writeEndElement();
    return out;
}

// Walks the document once; false when it is not well-formed.
bool FindParents(const QString& text, std::array<Parent, 3>& parents)
{
    QXmlStreamReader reader(text);
    // Number of elements open around the current one, so the root has depth 0. A start tag is
    // compared before the increment and an end tag after the decrement, which gives both tags of
    // one element the same depth.
    int depth = 0;
    std::vector<QString> stack;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = reader.qualifiedName().toString();
            const QXmlStreamAttributes attrs = reader.attributes();
            for (Parent& p : parents) {
                // Only the first element of each name becomes the parent; a later one with the
                // same name is ignored.
                if (p.depth < 0 && name == QLatin1String(p.name)) {
                    p.depth = depth;
                    p.afterStart = reader.characterOffset();
                } else if (p.depth >= 0 && !p.done) {
                    const QString parentOf = stack.empty() ? QString() : stack.back();
                    // The group must be a direct child: with items at depth 2, an itemData counts
                    // only at depth 3. The guid is compared exactly, including case.
                    if (p.name == std::string_view("items") && depth == p.depth + 1 && name == "itemData" &&
                        attrs.value("guid") == QLatin1String(kButtonGuid))
                        p.groupPresent = true;
                    if (p.name == std::string_view("commandBars") && depth == p.depth + 1 &&
                        name == "commandBarData" && attrs.value("guid") == QLatin1String(kToolbarGuid))
                        p.groupPresent = true;
                    // Here the match lies two levels down, and the element around it must be a
                    // cmdBarLane.
                    if (p.name == std::string_view("dockBar") && depth == p.depth + 2 && name == "commandBar" &&
                        parentOf == "cmdBarLane" && attrs.value("guidRef") == QLatin1String(kToolbarGuid))
                        p.groupPresent = true;
                }
            }
            stack.push_back(name);
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            stack.pop_back();
            for (Parent& p : parents) {
                if (p.depth == depth && !p.done) {
                    const qsizetype offset = reader.characterOffset();
                    p.done = true;
                    // The reader reports the end of a self-closing element without consuming more
                    // text. For "<items/>" at offset 0 both offsets are 8, so endAt is 6, where
                    // "/>" starts.
                    if (offset == p.afterStart && text.mid(0, offset).endsWith(QLatin1String("/>"))) {
                        p.selfClosing = true;
                        p.endAt = offset - 2;
                    } else {
                        // The reader already stands behind the end tag, so the search runs
                        // backwards. In "<items>x</items>" the offset is 16 and "</" is found at
                        // 8.
                        p.endAt = text.lastIndexOf(QLatin1String("</"), offset - 1);
                    }
                }
            }
        }
    }
    // Text that breaks off before the root is closed is an error too.
    return !reader.hasError();
}

std::string Base64(const std::vector<unsigned char>& data)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Three bytes become four digits. Bytes lacking at the end count as zero and their digits
    // become "=": a lone byte 77 gives n = 0x4D0000, digits 19 and 16, hence "TQ==".
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const unsigned a = data[i];
        const unsigned b = i + 1 < data.size() ? data[i + 1] : 0;
        const unsigned c = i + 2 < data.size() ? data[i + 2] : 0;
        const unsigned n = (a << 16) | (b << 8) | c;
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < data.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[n & 63] : '=';
    }
    return out;
}

// 1378 bytes: a 16 x 16 image in 32-bit rows (a red beam across a grey
// plate), then its 1-bit mask and room the drawing program's form reserves.
std::vector<unsigned char> ButtonImage()
{
    std::vector<unsigned char> data;
    // Writes the lowest byte first, so 40 becomes 40, 0, 0, 0 on any machine.
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    // The four values here and the six zeros after them make up the 40 bytes that the first value
    // states.
    put32(40);
    put32(16);
    put32(32);
    put32(1 | (32u << 16));
    for (int i = 0; i < 6; ++i)
        put32(0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The beam is two pixels wide and wins over the plate: row 5 colours columns 5 and 6,
            // while row 15 has only column 15 left.
            const bool beam = x == y || x == y + 1;
            const bool plate = y < 3;
            put32(beam ? 0xFFE02020u : plate ? 0xFF808080u : 0x00000000u);
        }
    }
    // Header and pixels take 40 + 16 * 16 * 4 = 1064 bytes; zeros fill the remaining 314.
    data.resize(1378, 0);
    return data;
}

} // namespace

const std::string& ButtonImageText()
{
    // Built once on first use; the returned reference stays valid for the rest of the program.
    static const std::string text = [] {
        const std::string flat = Base64(ButtonImage());
        std::string joined;
        // The 1378 bytes give 1840 digits, split into 25 pieces of 72 and a last one of 40, with a
        // space between pieces.
        for (std::size_t i = 0; i < flat.size(); i += 72) {
            if (i != 0)
                joined += ' ';
            joined += flat.substr(i, 72);
        }
        return joined;
    }();
    return text;
}

PatchResult PatchWorkspaceBytes(std::string_view bytes, std::string& out)
{
    // For each result other than Patched, out stays an exact copy of the input.
    out.assign(bytes);
    const std::optional<Decoded> decoded = Decode(bytes);
    if (!decoded)
        return PatchResult::Damaged;
    std::array<Parent, 3> parents{Parent{"items"}, Parent{"commandBars"}, Parent{"dockBar"}};
    if (!FindParents(decoded->text, parents))
        return PatchResult::Damaged;
    // All three parents must exist before anything is inserted, so a partly suitable workspace is
    // not half patched.
    for (const Parent& p : parents) {
        if (!p.done || p.endAt < 0)
            return PatchResult::MissingParent;
    }
    struct Insert {
        qsizetype at;
        qsizetype replace;
        QString text;
    };
    std::vector<Insert> inserts;
    const QString groups[3] = {ItemsGroup(), CommandBarsGroup(), DockBarGroup()};
    for (std::size_t i = 0; i < parents.size(); ++i) {
        const Parent& p = parents[i];
        if (p.groupPresent)
            continue;
        // A self-closing parent has to be opened: the two characters "/>" give way to ">", the
        // group and a new end tag.
        if (p.selfClosing)
            inserts.push_back({p.endAt, 2, ">" + groups[i] + "</" + QLatin1String(p.name) + ">"});
        else
            inserts.push_back({p.endAt, 0, groups[i]});
    }
    if (inserts.empty())
        return PatchResult::AlreadyThere;
    // Inserting from the back keeps the remaining offsets valid. With places at 100 and 500,
    // starting at 100 would shift the other one.
    std::sort(inserts.begin(), inserts.end(), [](const Insert& a, const Insert& b) { return a.at > b.at; });
    QString text = decoded->text;
    for (const Insert& ins : inserts)
        text.replace(ins.at, ins.replace, ins.text);
    out = Encode(*decoded, text);
    return PatchResult::Patched;
}

PatchResult PatchCorelWorkspace(const std::string& path, std::string* backupPath)
{
    std::string bytes;
    const ReadStatus status = ReadFileBytes(path, bytes, 64u << 20);
    if (status == ReadStatus::Missing)
        return PatchResult::NoFile;
    if (status != ReadStatus::Ok)
        return PatchResult::Damaged;
    std::string patched;
    const PatchResult result = PatchWorkspaceBytes(bytes, patched);
    if (result != PatchResult::Patched)
        return result;
    const std::string backup = path + ".bak-" + TimeStamp();
    // The backup comes first, and if it fails the workspace is not written at all. If only the
    // second write fails, the backup remains but backupPath is not set.
    if (!WriteFileAtomically(backup, bytes) || !WriteFileAtomically(path, patched))
        return PatchResult::WriteFailed;
    if (backupPath != nullptr)
        *backupPath = backup;
    return PatchResult::Patched;
}

// The Damaged text also covers files that could not be read, because PatchCorelWorkspace returns
// it for each read status other than Ok and Missing.
const char* PatchResultText(PatchResult result)
{
    switch (result) {
    case PatchResult::NoFile:
        return "no workspace file";
    case PatchResult::Patched:
        return "toolbar button added";
    case PatchResult::AlreadyThere:
        return "toolbar button already there";
    case PatchResult::Damaged:
        return "the workspace file is not readable XML and was left alone";
    case PatchResult::MissingParent:
        return "the workspace file lacks items, commandBars or dockBar and was left alone";
    case PatchResult::WriteFailed:
        return "the workspace file could not be written and was left alone";
    }
    return "";
}

} // namespace qm::setup
