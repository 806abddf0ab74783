// An outside program on the installed address library: the README's address list read through
// <barcodetest/address_list.h>, in Shift_JIS as Excel in Japan saves it, its row's data handed to the encoder library
// as a customer barcode, and the error a list without its columns raises, caught by its type.
#include <barcodetest/address_list.h>
#include <barcodetest/barcode.h>

#include <cstdio>
#include <string>

int main()
{
    // 郵便番号,住所 then the worked example of Japan Post's barcode manual, 1丁目3番2号, in code page 932 bytes.
    const std::string list = "\x97\x58\x95\xD6\x94\xD4\x8D\x86,\x8F\x5A\x8F\x8A\r\n"
                             "100-0013,1\x92\x9A\x96\xDA"
                             "3\x94\xD4"
                             "2\x8D\x86\r\n";
    barcode::address::AddressList rows(list, "list.csv", {});
    barcode::address::ListRow row;
    if (!rows.Next(row) || row.line != 2 || row.address != "1丁目3番2号" || row.data != "10000131-3-2") {
        std::fprintf(stderr, "the list's row reads as line %lld, '%s', data '%s' (%s)\n", row.line, row.address.c_str(),
                     row.data.c_str(), row.failure.c_str());
        return 1;
    }
    if (rows.Next(row)) {
        std::fputs("the list has a second row\n", stderr);
        return 1;
    }
    try {
        barcode::address::AddressList("name,address\nx,y\n", "list.csv", {});
        std::fputs("a list without a postal code column was read\n", stderr);
        return 1;
    } catch (const barcode::address::ColumnError &error) {
        std::printf("%s\n", error.what());
    }
    const std::string elements = barcode::EncodeCustomer(row.data);
    if (elements.empty()) {
        std::fputs("the row's customer barcode has no bars\n", stderr);
        return 1;
    }
    std::printf("address list: %s: %s\n", row.data.c_str(), elements.c_str());
    return 0;
}
