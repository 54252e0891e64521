# What the browser tests of the views share: headless Chromium as Debian installs it, pages from
# files allowed to load the companion folder's scripts, and a check that a screenshot shows
# something.
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def browser(download_folder=None):
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=900,700", "--allow-file-access-from-files"):
        options.add_argument(argument)
    options.binary_location = "/usr/bin/chromium"
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    if download_folder:
        driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": download_folder})
    return driver


def png_is_blank(data):
    # Decodes the IDAT stream and asks whether more than one byte value occurs in it.
    at, idat = 8, b""
    while at < len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind = data[at + 4:at + 8]
        if kind == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    return len(set(zlib.decompress(idat))) <= 2
