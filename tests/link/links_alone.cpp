// Linked with one library's whole archive and only what that library may use:
// a call into a folder it must not depend on fails this program's link.
int main() {
    return 0;
}
