// The font configuration library that Qt loads keeps caches it never frees;
// the leak checker of sanitizer builds is told to leave them out. So is the
// 16-byte count block of a weak reference Qt takes when it enables an action
// (QActionPrivate::setEnabled), which a reader child ended by a close request
// during an export leaves behind at exit; without frame pointers in Qt the
// checker sees only the allocating function.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}
