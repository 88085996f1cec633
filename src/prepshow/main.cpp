// prepshow: builds a slide-show list of saved screen images.
int main() { return 0; }
