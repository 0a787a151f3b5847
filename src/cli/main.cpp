#include <cstdio>

int main()
{
    std::puts("glyphsmith-cli");
    return 0;
}
