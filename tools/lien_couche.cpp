// An empty program: linked with the whole archive of one layer and only the
// layers that layer may use, it fails to link when the layer calls upwards.
int main() { return 0; }
