#!/usr/bin/python3
# Opens the static folder page in headless Chromium: static_page_browser.py PAGE
# Checks that the folder icon loads, that no injected script ran, and that the Save button hands
# the page to the browser's downloads. Exits 1 with the reason.
import pathlib
import sys

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By


def fail(reason):
    print(reason)
    sys.exit(1)


page = pathlib.Path(sys.argv[1]).resolve()
options = webdriver.ChromeOptions()
for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"):
    options.add_argument(argument)
options.binary_location = "/usr/bin/chromium"
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    driver.get(page.as_uri())
    try:
        fail("an injected script ran: alert " + driver.switch_to.alert.text)
    except NoAlertPresentException:
        pass
    icons = driver.find_elements(By.CSS_SELECTOR, "img[alt='[FLD]']")
    if not icons:
        fail("no folder lines")
    if not driver.execute_script("return arguments[0].complete && arguments[0].naturalWidth > 0", icons[0]):
        fail("the folder icon did not load: " + icons[0].get_attribute("src"))
    # The download the Save button starts is caught where the page hands it to the browser.
    driver.execute_script("window.qdxDownload = null; HTMLAnchorElement.prototype.click = function () {"
                          " window.qdxDownload = [this.download, this.href]; };")
    save = driver.find_element(By.CSS_SELECTOR, "input[value='Save']")
    driver.execute_script("arguments[0].click()", save)
    offered = driver.execute_script("return window.qdxDownload")
    if not offered or not offered[1].startswith("blob:") or not offered[0].endswith(".htm"):
        fail("the Save button offered no download of the page: %r" % (offered,))
    print("ok")
finally:
    driver.quit()
