// Customer barcode data from an address, and sheets of address labels, through the address and print libraries.
#include "Boundary.h"

#include "address/address.h"
#include "print/print.h"
#include "symbols/symbols.h"

#include "barcode/barcode.h"

#include <string>
#include <string_view>

namespace capi {
namespace {

// Copies one bt_text into a string of its own. TextOf refuses a NULL pointer whose length is not
// 0, and name is the field its message mentions, so that a bad company is told apart from a bad
// name.
std::string LabelText(const bt_text &text, const char *name)
{
    return std::string(TextOf(text.text, text.length, "bt_labels_pdf", name));
}

// Builds the print layer's label from the caller's, field by field. It throws on the first field
// refused, so the caller must run it inside Guard.
barcode::print::AddressLabel LabelOf(const bt_label &label)
{
    barcode::print::AddressLabel made;
    made.postalCode = LabelText(label.postal_code, "postal_code");
    // A label without address lines may leave the pointer NULL; it is needed once there is a count
    // to walk through.
    if (label.address_line_count != 0) {
        Require(label.address_lines, "bt_labels_pdf", "address_lines");
    }
    for (std::size_t i = 0; i < label.address_line_count; ++i) {
        made.address.push_back(LabelText(label.address_lines[i], "address_lines"));
    }
    made.company = LabelText(label.company, "company");
    made.name = LabelText(label.name, "name");
    const std::string data = LabelText(label.customer_data, "customer_data");
    // Empty data leaves customerElements as AddressLabel starts it, which is how a label goes
    // without a barcode. Other data is padded before it is encoded.
    if (!data.empty()) {
        made.customerElements = barcode::EncodeCustomer(barcode::symbols::PadCustomerData(data));
    }
    return made;
}

// Copies the lengths and counts as given, with no range check here. Origin and pitch are copied
// just when their flags are non-zero: an origin_x of 5 with has_origin 0 has no effect, and
// LabelSheet's own initial value stays.
barcode::print::LabelSheet SheetOf(const bt_sheet &sheet)
{
    barcode::print::LabelSheet made;
    made.paperWidth = sheet.paper_width;
    made.paperHeight = sheet.paper_height;
    made.labelWidth = sheet.label_width;
    made.labelHeight = sheet.label_height;
    made.columns = sheet.columns;
    made.rows = sheet.rows;
    if (sheet.has_origin) {
        made.originX = sheet.origin_x;
        made.originY = sheet.origin_y;
    }
    if (sheet.has_pitch) {
        made.pitchX = sheet.pitch_x;
        made.pitchY = sheet.pitch_y;
    }
    return made;
}

barcode::print::LabelOptions LabelOptionsOf(const bt_label_options &options)
{
    // The face is checked as an int before it is read as an enumeration. A face of 2 is refused
    // here, so the choice below is between two known values.
    const int face = EnumValue(options.face);
    if (face != BT_FACE_GOTHIC && face != BT_FACE_MINCHO) {
        throw Failure{BT_BAD_OPTION, "--face takes gothic or mincho, not '" + std::to_string(face) + "'"};
    }
    barcode::print::LabelOptions made;
    made.face = options.face == BT_FACE_MINCHO ? barcode::print::LabelFace::Mincho : barcode::print::LabelFace::Gothic;
    made.point = options.point;
    made.dpi = options.dpi;
    made.outline = options.outline != 0;
    made.skip = options.skip;
    return made;
}

} // namespace
} // namespace capi

extern "C" {

bt_status bt_customer_data(const char *postalCode, size_t postalCodeLength, const char *address, size_t addressLength,
                           char **data, size_t *length)
{
    return capi::Guard([&] {
        capi::Require(data, "bt_customer_data", "data");
        capi::Require(length, "bt_customer_data", "length");
        const barcode::address::Extraction extraction = barcode::address::ExtractCustomerData(
            capi::TextOf(postalCode, postalCodeLength, "bt_customer_data", "postal_code"),
            capi::TextOf(address, addressLength, "bt_customer_data", "address"));
        // HandOut fills an unsigned char pointer and the caller's is a char pointer, so the buffer
        // passes through a local one. A refused address throws before this and leaves *data as it
        // was.
        unsigned char *out = nullptr;
        capi::HandOut(extraction.data, &out, length);
        *data = reinterpret_cast<char *>(out);
    });
}

// Takes its values from a fresh LabelSheet, so the C defaults follow the print layer's. Both flags
// are 0, so SheetOf passes over the zeros given for origin and pitch. With no status to return,
// NULL is ignored.
void bt_sheet_default(bt_sheet *sheet)
{
    if (sheet == nullptr) {
        return;
    }
    const barcode::print::LabelSheet made;
    *sheet = bt_sheet{made.paperWidth,
                      made.paperHeight,
                      made.labelWidth,
                      made.labelHeight,
                      made.columns,
                      made.rows,
                      0,
                      0.0,
                      0.0,
                      0,
                      0.0,
                      0.0};
}

void bt_label_options_default(bt_label_options *options)
{
    if (options == nullptr) {
        return;
    }
    // Point, dpi and skip follow LabelOptions; the face and the outline are written out here and
    // do not.
    const barcode::print::LabelOptions made;
    *options = bt_label_options{BT_FACE_GOTHIC, made.point, made.dpi, 0, made.skip};
}

bt_status bt_labels_pdf(const bt_label *labels, size_t count, const bt_sheet *sheet, const bt_label_options *options,
                        unsigned char **bytes, size_t *length)
{
    return capi::Guard([&] {
        // With a count of 0, labels may be NULL: the loop below then reads nothing.
        if (count != 0) {
            capi::Require(labels, "bt_labels_pdf", "labels");
        }
        capi::Require(sheet, "bt_labels_pdf", "sheet");
        capi::Require(options, "bt_labels_pdf", "options");
        capi::Require(bytes, "bt_labels_pdf", "bytes");
        capi::Require(length, "bt_labels_pdf", "length");
        const barcode::print::LabelSheet madeSheet = capi::SheetOf(*sheet);
        const barcode::print::LabelOptions madeOptions = capi::LabelOptionsOf(*options);
        std::string pdf;
        // The writer passes the PDF on in pieces, which are appended to pdf. The lambda holds pdf
        // by reference, so pdf must be declared before the writer and outlive it.
        barcode::print::LabelsPdfWriter writer(madeSheet, madeOptions,
                                               [&pdf](std::string_view piece) { pdf += piece; });
        for (std::size_t i = 0; i < count; ++i) {
            // A label's position counts the skipped ones too: with skip 3, labels[0] is laid out
            // at position 3 and labels[1] at 4.
            const barcode::print::LabelLayout layout = barcode::print::LayOutLabel(
                madeSheet, capi::LabelOf(labels[i]), static_cast<std::size_t>(madeOptions.skip) + i, madeOptions);
            // Checked before the layout is added. The throw drops the writer and all of pdf
            // gathered so far, so the caller gets no partial file. Messages count from 1:
            // labels[2] is "label 3".
            if (const std::string unprintable = barcode::symbols::UnprintableLabel(layout); !unprintable.empty()) {
                throw capi::Failure{BT_BAD_DATA, "label " + std::to_string(i + 1) + ": " + unprintable};
            }
            writer.Add(layout);
        }
        // Finish has to come before the hand-out, since the writer may still add the end of the
        // PDF to pdf.
        writer.Finish();
        capi::HandOut(pdf, bytes, length);
    });
}

} // extern "C"
