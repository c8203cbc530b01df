#include "browser/module2.h"

#include "browser/form1.h"

namespace veloxa {

void GoHome(Form1& form) { form.WebBrowser1.Navigate(form.Label1.get_text()); }

void GoLastAddress(Form1& form) { form.WebBrowser1.Navigate(form.Label4.get_text()); }

}  // namespace veloxa
