#!/usr/bin/python3
# Opens the static folder page in headless Chromium: static_page_indents.py PAGE
# Prints one line per folder of the list as the browser lays it out: the left edge of its icon
# in CSS pixels, a TAB and the folder's name.
import pathlib
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

page = pathlib.Path(sys.argv[1]).resolve()
options = webdriver.ChromeOptions()
for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                 "--window-size=1200,800"):
    options.add_argument(argument)
options.binary_location = "/usr/bin/chromium"
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    driver.get(page.as_uri())
    lines = driver.execute_script(
        "return Array.from(document.querySelectorAll(\"img[alt='[FLD]']\")).map(function (icon) {"
        " var name = icon.nextElementSibling;"
        " return [icon.getBoundingClientRect().left, name ? name.textContent : '']; });")
    for left, name in lines:
        print("%.1f\t%s" % (left, name))
finally:
    driver.quit()
