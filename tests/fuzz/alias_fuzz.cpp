// The input is an alias block. Whatever it holds, reading it is safe, and what was read survives writing.

#include <cstdlib>

#include "core/files/file_alias.h"

namespace loom {
namespace {

void readAlias(ByteView block) {
    const AliasRead first = fsAliasRead(block);
    for (const AliasItem item : {AliasItem::Path, AliasItem::FileSpec, AliasItem::ColonPath, AliasItem::Url})
        (void)fsAliasItemText(first.alias, item);
    for (const AliasItem from : {AliasItem::Path, AliasItem::FileSpec, AliasItem::ColonPath})
        for (const AliasItem to : {AliasItem::Path, AliasItem::FileSpec, AliasItem::ColonPath})
            (void)fsAliasDerive(first.alias, from, to);
    for (size_t index = 0; index < first.alias.items.size(); ++index)
        (void)fsAliasItemDescribe(first.alias, index);
    (void)fsAliasResolve(first.alias);
    (void)fileListGetPart(first.alias);

    // A damaged item was left out, so what is written is whole. A written block may happen to look like the
    // earlier form, which has no version to tell it apart.
    const Bytes written = fsAliasWrite(first.alias);
    const AliasRead second = fsAliasRead(written);
    if (second.alias.stale) return;
    if (failed(second.error) || second.alias.items != first.alias.items) std::abort();
    if (fsAliasWrite(second.alias) != written) std::abort();
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    loom::readAlias({data, size});
    return 0;
}
